#pragma once

#include <array>
#include <memory>
#include <thread>

#include "link/Channel.h"
#include "link/LinkShared.h"
#include "link/StaleWatch.h"

namespace kalvent {

// The supervisor of the link: once per second it brings the channels up through link state
// 0 -> 1 -> 2, restarts channels that gave up or were stopped by "Connect", and drives the
// one-second consumers (views through LinkEvents, the batch recorder through RecorderPort).
// It owns the 25 channels and is the only thread that starts or joins them.
class Supervisor {
  public:
    Supervisor(Context& ctx, LinkEvents* events, RecorderPort* recorder, TransportFactory& transports,
               LinkTiming timing = {});
    ~Supervisor();
    Supervisor(const Supervisor&) = delete;
    Supervisor& operator=(const Supervisor&) = delete;

    // Starts the supervisor thread.
    void Start();
    // Sets stopAll and waits until the supervisor and every channel thread have ended.
    void Stop();

    // The start-up state machine on linkState; one call per second.
    void LinkStep();
    // One second of the supervisor: LinkStep, the judgement of silent installations, the
    // one-second events and the recorder ticks.
    void Beat();

    Channel& ChannelAt(int slot) { return *channels_[static_cast<std::size_t>(slot)]; }
    LinkShared& Shared() { return shared_; }

  private:
    void SupervisorThread();
    // Starts every channel that should run and does not; false if one of them has to wait.
    bool StartChannels();
    bool StartChannel(int slot);
    // A channel that cannot be opened is told to the operator once, then retried quietly every
    // second until it opens; a later failure is told again.
    void TellSetUpFailure(int slot, const Channel::SetUpFailure& failure);
    void SleepBeat();

    LinkShared shared_;
    StaleWatch stale_;
    RecorderPort* recorder_;
    std::array<std::unique_ptr<Channel>, kGatewaySlot + 1> channels_;
    std::thread thread_;
    bool retryPending_ = false;
    // Touched by the supervisor thread only (or by a test that drives LinkStep itself).
    std::array<bool, kGatewaySlot + 1> setUpTold_{};
};

}  // namespace kalvent
