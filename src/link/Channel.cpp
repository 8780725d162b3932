#include "link/Channel.h"

#include <chrono>

#include "core/ControllerProtocol.h"
#include "link/AnswerMatch.h"
#include "link/BuildRequest.h"
#include "link/DispatchParameterRequest.h"
#include "link/ParseAnswer.h"
#include "link/StepTransfer.h"

namespace kalvent {

namespace {

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int Channel::SetUpChannel(SetUpFailure* failure) {
    Context& ctx = shared_.ctx;
    auto fail = [failure](std::string address, std::string reason) {
        if (failure != nullptr)
            *failure = {std::move(address), std::move(reason)};
        return -1;
    };
    const int octet = slot_ < kGatewaySlot ? ctx.table.IpOctet(slot_) : kGatewayOctet;
    if (slot_ < kGatewaySlot && octet < RuntimeSettings::kFirstControllerOctet)
        return fail({}, {});  // no controller address: nothing to tell, the table says it all
    const int port = ctx.settings.ControllerPort(octet);
    const int localPort = ctx.settings.LocalPort(octet);
    if (localPort <= 0 || localPort > 65535)
        return fail(ctx.settings.bindAddress, "port " + std::to_string(localPort) + " out of range");
    if (port <= 0 || port > 65535)
        return fail(ctx.settings.Address(octet), "port " + std::to_string(port) + " out of range");
    Ipv4Endpoint local;
    Ipv4Endpoint peer;
    if (!ParseIpv4(ctx.settings.bindAddress, static_cast<std::uint16_t>(localPort), local))
        return fail(ctx.settings.bindAddress, "not an IPv4 address");
    if (!ParseIpv4(ctx.settings.Address(octet), static_cast<std::uint16_t>(port), peer))
        return fail(ctx.settings.Address(octet), "not an IPv4 address");
    std::string error;
    auto transport = shared_.transports.Open(local, shared_.timing.receiveTimeoutMs, error);
    if (!transport)
        return fail(FormatIpv4(local), error);
    Attach(std::move(transport), peer);
    return 0;
}

void Channel::Attach(std::unique_ptr<ChannelTransport> transport, const Ipv4Endpoint& peer) {
    transport_ = std::move(transport);
    peer_ = peer;
    phase_ = 0;
    retriesLeft_ = shared_.timing.retries;
    answered_ = false;
    indicator_ = false;
    current_ = -1;
    socketState_.store(0);
}

int Channel::ChooseInstallation() {
    if (slot_ < kGatewaySlot)
        return slot_;
    const Context& ctx = shared_.ctx;
    const int g = gatewayIndex_;
    // A transfer to the installation now served keeps the gateway on it until the transfer ends.
    if (ctx.linkControl.transferInstallation.load() == g && g >= 0 && g < kInstallations &&
        IsGatewayInstallation(ctx, g)) {
        return g;
    }
    int next = g;
    for (int n = 0; n < kInstallations; ++n) {
        next = next + 1 >= kInstallations ? 0 : next + 1;
        if (IsGatewayInstallation(ctx, next)) {
            gatewayIndex_ = next;
            return next;
        }
    }
    return -1;  // nothing behind the gateway any more: send nothing
}

int Channel::ChannelStep() {
    return phase_ == 0 ? Send() : Receive();
}

int Channel::Send() {
    if (!transport_)
        return -1;
    const int j = ChooseInstallation();
    if (j < 0)
        return -1;
    current_ = j;
    answer_.fill(0);
    BuildRequest(shared_.ctx, j, request_);
    if (!transport_->SendTo(peer_, std::span<const std::uint8_t>(request_.data(), frame::kRequestLength))) {
        return -1;  // phase stays 0: the next pass sends again
    }
    inFlight_ = ReadRequestHeader(request_);
    phase_ = 1;
    return 0;
}

int Channel::Receive() {
    const long long deadline = NowMs() + shared_.timing.receiveTimeoutMs;
    int length = -1;
    for (;;) {
        const long long remaining = deadline - NowMs();
        if (remaining <= 0)
            break;
        Ipv4Endpoint from;
        length = transport_ ? transport_->ReceiveFrom(answer_, from, static_cast<int>(remaining)) : -1;
        if (length < 0)
            break;
        // Only the controller (or gateway) this channel talks to may change a record, and only with
        // the answer to the request in flight: a late answer of another installation behind the
        // gateway, or of an earlier block, is dropped like a stranger's datagram.
        const AnswerMatch match =
            from == peer_ ? MatchAnswer(inFlight_, std::span<const std::uint8_t>(
                                                       answer_.data(), static_cast<std::size_t>(length)))
                          : AnswerMatch::Foreign;
        if (match == AnswerMatch::Answer)
            break;
        (match == AnswerMatch::Foreign ? foreign_ : incomplete_).fetch_add(1);
        answer_.fill(0);
        length = -1;
    }
    if (length < 0) {
        if (retriesLeft_ > 0) {
            --retriesLeft_;
            phase_ = 0;  // the same request goes out again on the next pass
            return -1;
        }
        GiveUp();
        return -1;
    }
    Context& ctx = shared_.ctx;
    const int j = current_;
    ParseAnswer(ctx, j, std::span<const std::uint8_t>(answer_.data(), static_cast<std::size_t>(length)),
                shared_.events);
    retriesLeft_ = shared_.timing.retries;
    InstallationRecord& r = ctx.Record(j);
    // After the status is stored: a reader that sees the values live sees the new ones.
    r.link.Answered(ctx.clock.SteadyMillis());
    if (r.pendingCommand.load() != 0)
        r.pendingCommand.store(0);
    answered_ = true;
    phase_ = 0;
    return 0;
}

void Channel::GiveUp() {
    LinkControl& g = shared_.ctx.linkControl;
    // A parameter request that found no answer is given up with the channel: left pending, it would
    // go out again after the restart instead of the polls, and a controller that refuses it would
    // never show its status again. The page that asked sees its time-out. A program block stays
    // pending, so a transfer goes on where it stopped or is aborted by its dialog.
    if (current_ >= 0) {
        InstallationRecord& r = shared_.ctx.Record(current_);
        const CommandInfo* c = FindCommand(r.pendingCommand.load());
        if (c != nullptr && (c->kind == CommandKind::ParameterRead || c->kind == CommandKind::ParameterWrite))
            r.pendingCommand.store(0);
    }
    g.threadStop[static_cast<std::size_t>(slot_)].store(1);
    active_.store(0);
    phase_ = 0;
    g.linkState.store(LinkState::StartChannels);
    shared_.restartRequests.fetch_add(1);
}

void Channel::AfterAnswer() {
    Context& ctx = shared_.ctx;
    LinkEvents* ev = shared_.events;
    const int j = current_;
    if (ev)
        ev->OverviewChanged(j);

    int c = shared_.calibrationCounter.load();
    int next = 0;
    do {
        next = c + 1 > 20 ? 0 : c + 1;
    } while (!shared_.calibrationCounter.compare_exchange_weak(c, next));
    if (next == 0 && ev)
        ev->CalibrationInputsChanged();

    // Never reset, so from the 11th answer on every answer refreshes the lists; it stops counting
    // there instead of running into overflow.
    if (shared_.ioCounter.load() <= 10)
        shared_.ioCounter.fetch_add(1);
    if (shared_.ioCounter.load() > 10 && ev)
        ev->InputOutputStatesChanged();

    if (ctx.linkControl.transferInstallation.load() == j) {
        StepTransfer(ctx, j);
        if (ev)
            ev->TransferProgress(j, ctx.linkControl.transferPhase.load(), ctx.linkControl.blocksShown.load());
    }
    DispatchParameterRequest(ctx.Record(j));
}

void Channel::Indicator(bool on) {
    Context& ctx = shared_.ctx;
    if (on == indicator_)
        return;
    indicator_ = on;
    for (int i = 0; i < kInstallations; ++i) {
        const bool mine = slot_ < kGatewaySlot ? i == slot_ : ctx.table.IpOctet(i) == kGatewayOctet;
        if (!mine)
            continue;
        ctx.Record(i).channelRunning.store(on ? 1 : 0);
        if (shared_.events)
            shared_.events->ChannelIndicatorChanged(i, on);
    }
}

void Channel::Pass() {
    Indicator(true);
    answered_ = false;
    if (active_.load() > 0)
        ChannelStep();
    if (answered_)
        AfterAnswer();
}

void Channel::ChannelThread() {
    Context& ctx = shared_.ctx;
    LinkControl& g = ctx.linkControl;
    const auto s = static_cast<std::size_t>(slot_);
    indicator_ = true;
    Indicator(false);
    // The passes keep a fixed 25 ms schedule rather than sleeping 25 ms after each pass: the
    // oversleep of one pause and the time a pass takes are made up in the next pause, so a
    // controller that answers promptly gets its full 20 exchanges per second. After a long receive
    // wait the schedule starts afresh.
    using SteadyClock = std::chrono::steady_clock;
    const auto pause = std::chrono::milliseconds(shared_.timing.pauseMs);
    auto next = SteadyClock::now();
    auto running = [&] { return g.stopAll.load() == 0 && g.threadStop[s].load() != 1; };
    while (running()) {
        Pass();
        auto pauses = 1;
        // An answered exchange is followed at once by the next request, which then has both pauses
        // to be answered. The rate stays at one exchange per two pauses, but the thread wakes once
        // per exchange instead of twice: with 25 channels that halves the engine's wake-ups.
        if (answered_ && phase_ == 0 && running()) {
            Pass();
            pauses = 2;
        }
        next += pause * pauses;
        const auto now = SteadyClock::now();
        if (now - next > pause)
            next = now;
        std::this_thread::sleep_until(next);
    }
    // Close before the slot reads as free, so a restarted channel never finds its port taken.
    transport_.reset();
    active_.store(0);
    Indicator(false);
    socketState_.store(-1);
    g.threadRunning[s].store(0);
}

void Channel::Start() {
    Join();
    thread_ = std::thread([this] { ChannelThread(); });
}

void Channel::Join() {
    if (thread_.joinable())
        thread_.join();
}

}  // namespace kalvent
