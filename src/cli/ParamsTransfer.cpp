/*
 * Runs a single link channel just long enough to move one parameter set. The channel works on its
 * own thread and reports to an event sink, where the calling thread waits for two things in turn:
 * a first answer, which shows the controller's type and mode, and then the arrival of the
 * requested set. Each wait has a deadline, and failures come back as a message for the user. The
 * channel is stopped and joined before the result reaches the caller.
 */
#include "cli/ParamsTransfer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <fmt/format.h>

#include "core/ControllerProtocol.h"
#include "core/TextCodec.h"
#include "link/Channel.h"
#include "link/LinkShared.h"
#include "parameters/ParameterPageRules.h"
#include "parameters/ParameterText.h"
#include "texts/MainTexts.h"

namespace kalvent::cli {

namespace {

// Hears the one channel of a transfer: the installation's answers and its parameter arrivals.
class TransferEvents final : public LinkEvents {
  public:
    explicit TransferEvents(int installation) : installation_(installation) {}

    // Reports about other installations are dropped, so they cannot end a wait.
    void OverviewChanged(int installation) override {
        if (installation != installation_)
            return;
        std::lock_guard lock(mutex_);
        ++answers_;
        changed_.notify_all();
    }
    void ParameterSetArrived(int installation, ParameterSet set, bool) override {
        if (installation != installation_)
            return;
        std::lock_guard lock(mutex_);
        arrived_[static_cast<int>(set)] = true;
        changed_.notify_all();
    }

    // The count is not reset, so an answer that came before this call satisfies it at once. The
    // predicate also covers spurious wake-ups.
    bool WaitForAnswer(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        return changed_.wait_until(lock, deadline, [&] { return answers_ > 0; });
    }
    // Clears sets that arrived unasked, which WaitForSet() would otherwise take for the answer to
    // a request.
    void ForgetArrivals() {
        std::lock_guard lock(mutex_);
        arrived_ = {};
    }
    bool WaitForSet(ParameterSet set, std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        return changed_.wait_until(lock, deadline, [&] { return arrived_[static_cast<int>(set)]; });
    }

  private:
    const int installation_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int answers_ = 0;
    // Indexed by the numeric value of ParameterSet, so a further set needs a larger array.
    std::array<bool, 3> arrived_{};
};

const char* SetName(ParameterSet set) {
    switch (set) {
        case ParameterSet::Installation:
            return "installation parameters";
        case ParameterSet::Calibration:
            return "calibration parameters";
        case ParameterSet::Relay:
            return "relay table";
    }
    return "?";
}

// Runs the channel of the installation for the lifetime of the object.
class OneChannel {
  public:
    OneChannel(Context& ctx, int installation, LinkEvents& events)
        : shared_(ctx, &events, transports_, LinkTiming{}),
          slot_(IsGatewayInstallation(ctx, installation) ? kGatewaySlot : installation),
          channel_(shared_, slot_),
          ctx_(ctx) {}
    ~OneChannel() {
        // The flag must be raised before Join(), which otherwise waits for a thread that was not
        // told to end.
        ctx_.linkControl.threadStop[static_cast<std::size_t>(slot_)].store(1);
        channel_.Join();
    }

    // Sets the channel up and then starts its thread; on failure the flags stay untouched and no
    // thread is started. The stop flag is cleared before the start, so that the new thread does
    // not find an old request to end.
    bool Start(Channel::SetUpFailure& failure) {
        if (channel_.SetUpChannel(&failure) != 0)
            return false;
        ctx_.linkControl.threadStop[static_cast<std::size_t>(slot_)].store(0);
        ctx_.linkControl.threadRunning[static_cast<std::size_t>(slot_)].store(1);
        channel_.SetActive(true);
        channel_.Start();
        return true;
    }

  private:
    // The order of these members matters: shared_ is built from transports_, and channel_ from
    // shared_ and slot_. They are destroyed in reverse, the channel first.
    UdpTransportFactory transports_;
    LinkShared shared_;
    const int slot_;
    Channel channel_;
    Context& ctx_;
};

}  // namespace

TransferResult TransferParameterSet(ParamsPlant& p, ParameterSet set, bool write, double timeoutSeconds) {
    Context& ctx = p.ctx;
    const int i = p.index;
    const int number = i + 1;
    // A zero octet marks an installation without an address.
    if (ctx.table.IpOctet(i) == 0)
        return {false, "installation " + std::to_string(number) + " has no address"};
    // The channel serves only installations that are released, as at the program's start.
    ctx.table.SetActiveFlag(i, 1);
    ctx.table.SetReleasedFlag(i, 1);

    // Declared before the channel, so it outlives the channel's thread, which calls into it.
    TransferEvents events(i);
    OneChannel channel(ctx, i, events);
    Channel::SetUpFailure failure;
    if (!channel.Start(failure)) {
        // Which end failed and why: most often the PC's own port, held by a running kalvent2. A
        // socket's own reason names the address already.
        std::string where = failure.reason;
        if (where.empty())
            where = ctx.settings.Address(ctx.table.IpOctet(i));
        else if (where.find(failure.address) == std::string::npos)
            where = failure.address + ": " + where;
        return {false,
                "cannot open the channel to installation " + std::to_string(number) + " (" + where + ")"};
    }
    // Applies to each of the two waits separately: 5 s gives 5000 ms for the first answer and
    // another 5000 ms for the set, so a call can take about 10 s.
    auto timeout = std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    if (!events.WaitForAnswer(std::chrono::steady_clock::now() + timeout)) {
        return {false, "no answer from installation " + std::to_string(number) + " within " +
                           fmt::format("{:g}", timeoutSeconds) + " s; nothing was written"};
    }
    // Loaded after the first answer, so the type and mode checked below come from the controller.
    StatusRecord status = ctx.Record(i).status.Load();
    bool answers2700 = IsToka2700(status.controllerVariant);
    if (answers2700 != (p.model == ModelFamily::Toka2700)) {
        // The request codes follow the controller, the image follows the table: never mix them.
        return {false, "installation " + std::to_string(number) + " is a " + ModelName(p.model) +
                           " in the installation table but its controller answers as " +
                           (answers2700 ? "a Toka 2700" : "a Toka 4700 family controller")};
    }
    // A read is not tested for this, since it changes nothing in the controller.
    if (write && ParameterWriteRefused(set, status.operatingMode)) {
        return {false, ToUtf8(ctx.texts.Get(MainText::ParameterEntryOrAutomatic)) + " (operating mode " +
                           fmt::format("0x{:02X}", status.operatingMode) + ")"};
    }
    // Must come before the request; afterwards it could wipe out the very answer that is awaited.
    events.ForgetArrivals();
    if (write) {
        if (set != ParameterSet::Relay) {
            // As "PC -> TOKA" does: the shown values are stored first, so the pair is current.
            std::vector<std::string> texts;
            for (int k = 0; k < ParameterDefinitions::RowCount(p.model, set); ++k) {
                auto d = ParameterDefinitions::Definition(p.model, set, k, p.subType);
                texts.push_back(FormatValue(p.store.Value(i, set, k), d.scaleIndex));
            }
            p.store.StoreValues(i, p.model, set, texts);
        }
        p.store.RequestWrite(i, p.model, set);
    } else {
        p.store.RequestRead(i, set);
    }
    // A write waits for the set as well: it counts as done when the controller's set has arrived,
    // not when the request was made.
    if (!events.WaitForSet(set, std::chrono::steady_clock::now() + timeout)) {
        return {false, std::string("no ") + SetName(set) + " answer from installation " +
                           std::to_string(number) + " within " + fmt::format("{:g}", timeoutSeconds) +
                           " s; nothing was written"};
    }
    // Leaving the function stops and joins the channel, so its thread no longer runs when the
    // caller saves the store.
    return {true, {}};
}

}  // namespace kalvent::cli
