#include "cli/ProgramTransferCommand.h"
#include "cli/TerminalText.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <thread>

#include "cli/JournalledChange.h"
#include "cli/ProgramStoreGuard.h"
#include "cli/TerminalText.h"
#include "core/ControllerProtocol.h"
#include "core/TextCodec.h"
#include "link/Channel.h"
#include "link/LinkShared.h"
#include "plant/JournalSetup.h"
#include "programs/ProgramImages.h"
#include "programs/ProgramTransfer.h"
#include "texts/ErrorTexts.h"

namespace kalvent::cli {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
extern "C" void OnInterrupt(int) {
    gInterrupted = 1;
}

// Counts the answers of the one installation the command talks to.
class AnswerCounter final : public LinkEvents {
  public:
    explicit AnswerCounter(int installation) : installation_(installation) {}
    void OverviewChanged(int i) override {
        if (i == installation_)
            answers.fetch_add(1);
    }
    std::atomic<int> answers{0};

  private:
    const int installation_;
};

// The single channel of this command, stopped and joined on every way out.
class OneChannel {
  public:
    OneChannel(Context& ctx, int slot, AnswerCounter& events)
        : ctx_(ctx),
          slot_(static_cast<std::size_t>(slot)),
          shared_(ctx, &events, factory_, LinkTiming{}),
          channel_(shared_, slot) {}
    ~OneChannel() { Stop(); }

    bool Open(const Ipv4Endpoint& local, const Ipv4Endpoint& peer, std::string& error) {
        auto transport = factory_.Open(local, shared_.timing.receiveTimeoutMs, error);
        if (!transport)
            return false;
        channel_.Attach(std::move(transport), peer);
        channel_.SetActive(true);
        ctx_.linkControl.threadStop[slot_] = 0;
        ctx_.linkControl.threadRunning[slot_] = 1;
        channel_.Start();
        started_ = true;
        return true;
    }
    // The channel ends by itself after missing answers: the controller does not answer.
    bool GaveUp() const { return ctx_.linkControl.threadStop[slot_].load() == 1; }
    // Answers that came cut short and were asked again.
    std::uint64_t IncompleteAnswers() const { return channel_.IncompleteAnswers(); }
    void Stop() {
        if (!started_)
            return;
        ctx_.linkControl.threadStop[slot_] = 1;
        channel_.Join();
        started_ = false;
    }

  private:
    Context& ctx_;
    const std::size_t slot_;
    UdpTransportFactory factory_;
    LinkShared shared_;
    Channel channel_;
    bool started_ = false;
};

void Sleep20ms() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// mayChange is asked once the inputs are known to be good and before the controller or a file is
// touched: a bad file or installation is told as such, not as a journal that cannot be written.
int Transfer(Context& ctx, const ProgramOptions& o, bool upload, int& blocks,
             const std::function<bool()>& mayChange) {
    // Only a whole upload reaches the file (written beside it, then renamed over it), and never a
    // program store: those record what the controllers hold.
    if (upload && RefuseProgramStoreName(ctx, std::filesystem::path(FromUtf8(o.out))))
        return 1;
    const int n = o.installation;
    const int i = n - 1;
    const ModelFamily model = o.model;
    auto owned = std::make_unique<ProgramImages>(ctx);
    ProgramImages& images = *owned;
    LargeProgramImage& large = model == ModelFamily::Toka4700
                                   ? static_cast<LargeProgramImage&>(images.toka4700)
                                   : images.toka4700Klima;
    const bool small = model == ModelFamily::Toka2700;
    if (!upload) {
        std::filesystem::path file(FromUtf8(o.file));
        if (!(small ? images.toka2700.ReadProgramFile(file) : large.ReadProgramFile(file))) {
            Err("kalventctl: cannot read program file %s\n", o.file);
            return 1;
        }
    }

    std::array<std::uint8_t, kSysParameterSize> sys{};
    if (!ctx.BlockFiles().Load(sys, ctx.paths.SysParameterFile(), ErrorText::ConfigurationUnreadable))
        return 1;
    ctx.table.FromBlock(sys);
    ctx.table.DeriveInstallationKinds();
    const int octet = ctx.table.IpOctet(i);
    if (octet < RuntimeSettings::kFirstControllerOctet) {
        Err("kalventctl: installation %d has no address in the installation table\n", n);
        return 1;
    }
    const bool gateway = IsGatewayInstallation(ctx, i);
    const int slot = gateway ? kGatewaySlot : i;
    const int port = ctx.settings.ControllerPort(octet);
    const int localPort = ctx.settings.LocalPort(octet);
    Ipv4Endpoint local;
    Ipv4Endpoint peer;
    if (port <= 0 || port > 65535 || localPort <= 0 || localPort > 65535 ||
        !ParseIpv4(ctx.settings.bindAddress, static_cast<std::uint16_t>(localPort), local) ||
        !ParseIpv4(ctx.settings.Address(octet), static_cast<std::uint16_t>(port), peer)) {
        Err("kalventctl: no usable address for installation %d\n", n);
        return 1;
    }
    if (!mayChange())
        return 1;

    AnswerCounter events(i);
    OneChannel channel(ctx, slot, events);
    std::string error;
    if (!channel.Open(local, peer, error)) {
        // The desktop program or the headless engine holds the port while its link runs.
        Err("kalventctl: cannot open UDP port %d on %s (%s); is kalvent2 running?\n", localPort,
            ctx.settings.bindAddress, error);
        return 1;
    }
    gInterrupted = 0;
    auto previous = std::signal(SIGINT, OnInterrupt);
    struct RestoreSignal {
        void (*handler)(int);
        ~RestoreSignal() { std::signal(SIGINT, handler); }
    } restore{previous == SIG_ERR ? SIG_DFL : previous};

    const std::string target = ctx.settings.Address(octet) + ":" + std::to_string(port);
    // The operating mode and the controller variant come with the first answer.
    while (events.answers.load() == 0) {
        if (gInterrupted)
            return 1;
        if (channel.GaveUp()) {
            Err("kalventctl: installation %d does not answer (%s)\n", n, target);
            return 1;
        }
        Sleep20ms();
    }
    const int variant = ctx.Record(i).status.Load().controllerVariant;
    if (IsToka2700(variant) != small) {
        Err("kalventctl: installation %d reports controller variant %d, %s\n", n, variant,
            small ? "not a Toka 2700" : "a Toka 2700");
        return 1;
    }

    if (upload && small && std::filesystem::exists(ctx.paths.ProgramStore(n, true))) {
        // A Toka 2700 holds no program names; the installation program store written at the last
        // download has them (the transfer itself leaves the names of the image alone).
        images.toka2700.ReadProgramFile(ctx.paths.ProgramStore(n, true));
    }
    ProgramTransfer transfer(ctx, images);
    const TransferOrigin origin = model;
    if (!(upload ? transfer.StartUpload(i, origin) : transfer.StartDownload(i, origin)))
        return 1;
    Err("%s %d\n", ToUtf8(transfer.StatusLine()), n);

    const std::span<const int> sizes = TransferGroups(variant);
    const int total = TransferBlocks(variant);
    blocks = total;
    int shownPhase = -1;
    int shownBlock = -1;
    while (!transfer.Poll()) {
        if (gInterrupted) {
            transfer.Abort();
            Err("\n%s\n", ToUtf8(transfer.StatusLine()));
            return 1;
        }
        if (channel.GaveUp()) {
            transfer.Abort();
            if (channel.IncompleteAnswers() > 0) {
                Err("\nkalventctl: installation %d sends answers cut short (%s); %s\n", n, target,
                    upload ? "no file was written"
                           : "the download is incomplete, the program store is unchanged");
            } else {
                Err("\nkalventctl: installation %d stopped answering (%s)\n", n, target);
            }
            return 1;
        }
        // The progress line numbers the block groups as they are sent.
        int phase = static_cast<int>(transfer.Phase());
        int block = transfer.BlocksShown();
        if (phase >= 0 && phase < static_cast<int>(sizes.size()) &&
            (phase != shownPhase || block != shownBlock)) {
            int done = block;
            for (int k = 0; k < phase; ++k)
                done += sizes[static_cast<std::size_t>(k)];
            Err("\rphase %d  block %d/%d  total %d/%d", phase, block, sizes[static_cast<std::size_t>(phase)],
                done, total);
            shownPhase = phase;
            shownBlock = block;
        }
        Sleep20ms();
    }
    channel.Stop();
    Err("\rphase %d  block %d/%d  total %d/%d\n", static_cast<int>(sizes.size()) - 1, sizes.back(),
        sizes.back(), total, total);
    Out("%s\n", ToUtf8(transfer.StatusLine()));
    if (upload) {
        std::filesystem::path out(FromUtf8(o.out));
        if (!(small ? images.toka2700.WriteProgramFile(out) : large.WriteProgramFile(out)))
            return 1;
    }
    return 0;
}

}  // namespace

int RunProgramTransfer(Context& ctx, const ProgramOptions& o, bool upload) {
    JournalledChange journal(ctx);
    bool begun = false;
    int blocks = 0;
    const int code = Transfer(ctx, o, upload, blocks, [&] { return begun = journal.Begin(); });
    if (!begun)
        return code;
    JournalEvent e(upload ? "program upload" : "program download", o.installation, kServiceLevel);
    e.Set("file", upload ? o.out : o.file)
        .Set("blocks", blocks)
        .Set("outcome", code == 0 ? "complete" : "failed");
    Note(ctx, std::move(e));
    return journal.End(code);
}

}  // namespace kalvent::cli
