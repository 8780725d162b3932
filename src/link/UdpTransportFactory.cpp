/*
 * Adapts UdpSocket to the ChannelTransport interface, so a channel can work through whatever
 * transport its factory hands out.
 */
#include "link/ChannelTransport.h"

namespace kalvent {

namespace {

class UdpTransport final : public ChannelTransport {
  public:
    UdpSocket socket;
    bool SendTo(const Ipv4Endpoint& to, std::span<const std::uint8_t> data) override {
        return socket.SendTo(to, data);
    }
    int ReceiveFrom(std::span<std::uint8_t> buffer, Ipv4Endpoint& from, int timeoutMs) override {
        return socket.ReceiveFrom(buffer, from, timeoutMs);
    }
};

}  // namespace

std::unique_ptr<ChannelTransport> UdpTransportFactory::Open(const Ipv4Endpoint& local, int receiveTimeoutMs,
                                                            std::string& error) {
    auto t = std::make_unique<UdpTransport>();
    // On failure the new transport is destroyed on return and the caller gets null, so the result
    // must be tested before use.
    if (!t->socket.Open(local, receiveTimeoutMs, error))
        return nullptr;
    return t;
}

}  // namespace kalvent
