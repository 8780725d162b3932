#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kalvent {

// An IPv4 address and port in host order.
struct SimEndpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    bool operator==(const SimEndpoint&) const = default;
};

// Parses "a.b.c.d"; false for anything else.
bool ParseIpv4(const std::string& text, std::uint32_t& address);

// A non-blocking UDP socket of the simulator, bound to one exact address (the controllers' own
// loopback addresses, so that a PC program on 127.0.0.1 can use the same port numbers).
class SimSocket {
  public:
    SimSocket() = default;
    ~SimSocket();
    SimSocket(const SimSocket&) = delete;
    SimSocket& operator=(const SimSocket&) = delete;
    SimSocket(SimSocket&& other) noexcept;
    SimSocket& operator=(SimSocket&& other) noexcept;

    // Port 0 binds an ephemeral port. Returns false with the system's reason.
    bool Bind(const SimEndpoint& local, std::string& error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    SimEndpoint Local() const;

    // Returns the datagram length, or -1 when nothing is waiting.
    int Receive(std::span<std::uint8_t> buffer, SimEndpoint& from);
    bool Send(std::span<const std::uint8_t> data, const SimEndpoint& to);

  private:
    int fd_ = -1;
};

}  // namespace kalvent
