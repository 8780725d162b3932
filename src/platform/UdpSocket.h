#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kalvent {

// An IPv4 address (host byte order) and a UDP port.
struct Ipv4Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    bool operator==(const Ipv4Endpoint&) const = default;
};

// "A.B.C.D" into an endpoint; false for anything else.
bool ParseIpv4(const std::string& dotted, std::uint16_t port, Ipv4Endpoint& out);
std::string FormatIpv4(const Ipv4Endpoint& endpoint);  // "A.B.C.D:port"

// One bound IPv4 UDP socket. Closed by the destructor; on Windows each open socket holds one
// start-up of the socket library, balanced when it closes.
class UdpSocket {
  public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds to `local` and sets the receive time-out. On failure nothing stays open and `error`
    // says which step failed.
    bool Open(const Ipv4Endpoint& local, int receiveTimeoutMs, std::string& error);
    void Close();
    bool IsOpen() const;

    bool SendTo(const Ipv4Endpoint& to, std::span<const std::uint8_t> data);

    // Waits up to timeoutMs for one datagram. Returns its length (up to buffer.size(); a longer one
    // is cut) and its sender, or -1 on time-out or error.
    int ReceiveFrom(std::span<std::uint8_t> buffer, Ipv4Endpoint& from, int timeoutMs);

  private:
#ifdef _WIN32
    std::uintptr_t handle_ = ~std::uintptr_t{0};
#else
    int fd_ = -1;
#endif
};

}  // namespace kalvent
