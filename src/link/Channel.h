#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "link/Frame.h"
#include "link/LinkShared.h"

namespace kalvent {

// One channel of the link: slot 0..23 serves the directly reached installation of that index,
// slot 24 the installations behind the gateway in turn. The channel thread is the only user of the
// socket, the buffers and the phase; the supervisor touches them only while no thread runs
// (SetUp before Start, after Join).
class Channel {
  public:
    Channel(LinkShared& shared, int slot) : shared_(shared), slot_(slot) {}
    ~Channel() { Join(); }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Why SetUpChannel failed: the address it could not use ("A.B.C.D:port") and the reason.
    // Both are empty for an installation without a controller address (octet below 101).
    struct SetUpFailure {
        std::string address;
        std::string reason;
    };
    // Opens the socket: local settings.bindAddress, remote <network>.<octet>, both on port
    // portBase + (octet - 101) (gateway: octet 125, portBase + 24). 0 on success, -1 otherwise
    // (nothing stays open; `failure`, when given, says why).
    int SetUpChannel(SetUpFailure* failure = nullptr);
    // One send (phase 0) or one receive (phase 1). 0 after a send or an answer, -1 otherwise.
    int ChannelStep();
    // One pass of the thread loop without its pause: a step, and after an answer the refresh
    // requests, the transfer sequencer and the parameter request dispatcher.
    void Pass();
    // The thread body: steps with pauses until stopAll or threadStop of the slot, then closes.
    void ChannelThread();

    void Start();  // runs ChannelThread() on a new thread; the supervisor marks the slot running first
    void Join();

    int Slot() const { return slot_; }
    // 0 while a socket is set up and owned by a running thread, -1 otherwise.
    int SocketState() const { return socketState_.load(); }
    void SetActive(bool on) { active_.store(on ? 1 : 0); }
    bool Active() const { return active_.load() > 0; }

    // For tests and the supervisor.
    int Phase() const { return phase_; }
    int RetriesLeft() const { return retriesLeft_; }
    bool Answered() const { return answered_; }
    int CurrentInstallation() const { return current_; }
    void SetGatewayIndex(int g) { gatewayIndex_ = g; }
    // Attaches an already open transport (tests drive a channel without the supervisor).
    void Attach(std::unique_ptr<ChannelTransport> transport, const Ipv4Endpoint& peer);
    std::uint64_t ForeignDatagrams() const { return foreign_.load(); }
    // Answers to the request in flight whose payload was cut short (asked again).
    std::uint64_t IncompleteAnswers() const { return incomplete_.load(); }

  private:
    int ChooseInstallation();
    int Send();
    int Receive();
    void GiveUp();
    void AfterAnswer();
    void Indicator(bool on);

    LinkShared& shared_;
    const int slot_;
    std::thread thread_;
    std::unique_ptr<ChannelTransport> transport_;
    Ipv4Endpoint peer_;
    std::atomic<int> socketState_{-1};
    std::atomic<int> active_{0};
    std::atomic<std::uint64_t> foreign_{0};
    std::atomic<std::uint64_t> incomplete_{0};
    int phase_ = 0;
    std::uint16_t retriesLeft_ = 3;
    bool answered_ = false;
    bool indicator_ = false;
    int gatewayIndex_ = 23;
    int current_ = -1;        // installation of the exchange in progress
    RequestHeader inFlight_;  // command, address and block of the request last sent
    std::array<std::uint8_t, frame::kBufferSize> request_{};
    std::array<std::uint8_t, frame::kBufferSize> answer_{};
};

}  // namespace kalvent
