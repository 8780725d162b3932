#include "link/Supervisor.h"

#include <chrono>
#include <string>

#include "core/ControllerProtocol.h"
#include "texts/ErrorTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

Supervisor::Supervisor(Context& ctx, LinkEvents* events, RecorderPort* recorder, TransportFactory& transports,
                       LinkTiming timing)
    : shared_(ctx, events, transports, timing), stale_(ctx, timing), recorder_(recorder) {
    for (int s = 0; s <= kGatewaySlot; ++s)
        channels_[static_cast<std::size_t>(s)] = std::make_unique<Channel>(shared_, s);
}

Supervisor::~Supervisor() {
    Stop();
}

void Supervisor::Start() {
    if (thread_.joinable())
        return;
    shared_.ctx.linkControl.threadRunning[kSupervisorSlot].store(1);
    thread_ = std::thread([this] { SupervisorThread(); });
}

void Supervisor::Stop() {
    shared_.ctx.linkControl.stopAll.store(1);
    if (thread_.joinable())
        thread_.join();
    for (auto& c : channels_)
        c->Join();
}

bool Supervisor::StartChannel(int slot) {
    LinkControl& g = shared_.ctx.linkControl;
    const auto s = static_cast<std::size_t>(slot);
    Channel& ch = ChannelAt(slot);
    // The previous thread of the slot may still be closing its socket: never overlap with it.
    if (g.threadRunning[s].load() != 0)
        return false;
    ch.Join();
    Channel::SetUpFailure failure;
    if (ch.SetUpChannel(&failure) != 0) {
        TellSetUpFailure(slot, failure);
        return false;
    }
    setUpTold_[s] = false;
    g.threadStop[s].store(0);
    ch.SetActive(true);
    if (slot == kGatewaySlot)
        ch.SetGatewayIndex(kInstallations - 1);
    g.threadRunning[s].store(1);
    ch.Start();
    return true;
}

void Supervisor::TellSetUpFailure(int slot, const Channel::SetUpFailure& failure) {
    bool& told = setUpTold_[static_cast<std::size_t>(slot)];
    if (told || failure.reason.empty())
        return;
    told = true;
    const Context& ctx = shared_.ctx;
    std::u16string text;
    if (slot < kGatewaySlot) {
        text = FormatText(ctx.texts.Get(ErrorText::InstallationUnreachable), slot + 1, failure.address,
                          failure.reason);
    } else {
        std::string numbers;
        for (int i = 0; i < kInstallations; ++i) {
            if (ctx.table.IpOctet(i) == kGatewayOctet)
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(i + 1);
        }
        text = FormatText(ctx.texts.Get(ErrorText::GatewayUnreachable), numbers, failure.address,
                          failure.reason);
    }
    shared_.ctx.op.ShowMessage(ctx.texts.Get(ErrorText::ErrorCaption), text, MessageIcon::Error);
}

bool Supervisor::StartChannels() {
    Context& ctx = shared_.ctx;
    LinkControl& g = ctx.linkControl;
    bool complete = true;
    for (int i = 0; i < kInstallations; ++i) {
        const int octet = ctx.table.IpOctet(i);
        Channel& ch = ChannelAt(i);
        if (ch.SocketState() == -1 && octet >= 1 && octet <= kLastDirectOctet) {
            if (StartChannel(i)) {
                ctx.table.SetReleasedFlag(i, 1);
            } else if (octet >= RuntimeSettings::kFirstControllerOctet) {
                complete = false;  // a valid address that could not be served yet: try again
            }
        } else if (ch.SocketState() != -1 && octet > kLastDirectOctet) {
            g.threadStop[static_cast<std::size_t>(i)].store(1);  // moved behind the gateway
        }
    }
    bool gateway = false;
    for (int i = 0; i < kInstallations; ++i) {
        if (ctx.table.IpOctet(i) != kGatewayOctet)
            continue;
        if (!gateway && ChannelAt(kGatewaySlot).SocketState() == -1 && !StartChannel(kGatewaySlot)) {
            complete = false;
        }
        gateway = true;
        ctx.table.SetReleasedFlag(i, 1);
    }
    if (!gateway)
        g.threadStop[kGatewaySlot].store(1);
    return complete;
}

void Supervisor::LinkStep() {
    LinkControl& g = shared_.ctx.linkControl;
    switch (g.linkState.load()) {
        case LinkState::Initialise:
            // Tell every channel to end; the sockets are released by the threads themselves.
            for (int s = 0; s <= kGatewaySlot; ++s) {
                ChannelAt(s).SetActive(false);
                g.threadStop[static_cast<std::size_t>(s)].store(1);
            }
            retryPending_ = false;
            g.linkState.store(LinkState::StartChannels);
            break;
        case LinkState::StartChannels: {
            const auto requests = shared_.restartRequests.load();
            retryPending_ = !StartChannels();
            if (shared_.events)
                shared_.events->InstallationListChanged();
            // A channel that gave up meanwhile keeps the state at StartChannels for the next second;
            // "Connect" (Initialise) is never overwritten.
            LinkState expected = LinkState::StartChannels;
            if (shared_.restartRequests.load() == requests)
                g.linkState.compare_exchange_strong(expected, LinkState::Running);
            break;
        }
        case LinkState::Running:
            // A channel whose old thread was still closing, or whose socket could not be opened, is
            // tried again every second without holding the whole link in state 1.
            if (retryPending_) {
                retryPending_ = !StartChannels();
                if (!retryPending_ && shared_.events)
                    shared_.events->InstallationListChanged();
            }
            break;
        default:
            g.linkState.store(LinkState::Initialise);
            break;
    }
}

void Supervisor::Beat() {
    Context& ctx = shared_.ctx;
    LinkStep();
    // Before the views repaint for this second, so they show what was just judged.
    stale_.Check();
    if (shared_.events)
        shared_.events->SecondElapsed();
    if (recorder_ != nullptr && ctx.linkControl.linkState.load() == LinkState::Running) {
        for (int i = 0; i < kInstallations; ++i) {
            if (ctx.table.ControllerAddress(i) != 0) {
                recorder_->Tick(i);
            } else {
                recorder_->CloseProtocol(i);
            }
        }
    }
}

void Supervisor::SleepBeat() {
    // Sliced so that the end of the program is not held up by a whole second; a tenth of a second
    // keeps the end prompt without waking the thread fifty times a beat.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(shared_.timing.beatMs);
    while (shared_.ctx.linkControl.stopAll.load() == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until)
            break;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(100)));
    }
}

void Supervisor::SupervisorThread() {
    LinkControl& g = shared_.ctx.linkControl;
    while (g.stopAll.load() == 0) {
        Beat();
        SleepBeat();
    }
    g.threadRunning[kSupervisorSlot].store(0);
    for (auto& c : channels_)
        c->Join();
    if (recorder_ != nullptr)
        recorder_->CloseAll();
    if (shared_.events)
        shared_.events->AllThreadsEnded();
}

}  // namespace kalvent
