#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/UdpSocket.h"

namespace kalvent {

// What a channel needs of its socket. The UDP implementation is the real thing; tests put a
// scripted transport behind a channel to drive it frame by frame.
class ChannelTransport {
  public:
    virtual ~ChannelTransport() = default;
    virtual bool SendTo(const Ipv4Endpoint& to, std::span<const std::uint8_t> data) = 0;
    // One datagram within timeoutMs: its length and sender, or -1 on time-out or error.
    virtual int ReceiveFrom(std::span<std::uint8_t> buffer, Ipv4Endpoint& from, int timeoutMs) = 0;
};

class TransportFactory {
  public:
    virtual ~TransportFactory() = default;
    // A transport bound to `local`, or null with the reason in `error`.
    virtual std::unique_ptr<ChannelTransport> Open(const Ipv4Endpoint& local, int receiveTimeoutMs,
                                                   std::string& error) = 0;
};

// Real UDP sockets of the platform layer.
class UdpTransportFactory final : public TransportFactory {
  public:
    std::unique_ptr<ChannelTransport> Open(const Ipv4Endpoint& local, int receiveTimeoutMs,
                                           std::string& error) override;
};

}  // namespace kalvent
