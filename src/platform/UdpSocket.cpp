/*
 * Sends and receives single IPv4 datagrams through one bound socket, with a Windows and a POSIX
 * half that keep the same contract. Endpoints stay in host byte order everywhere outside the
 * socket calls; ToSockaddr converts on the way out and ReceiveFrom on the way back. Open stores
 * the handle only after every required step has succeeded, so IsOpen is true just for a bound
 * socket. SendTo and ReceiveFrom fail at once while the socket is closed.
 */
#include "platform/UdpSocket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace kalvent {

namespace {

sockaddr_in ToSockaddr(const Ipv4Endpoint& e) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(e.port);
    a.sin_addr.s_addr = htonl(e.address);
    return a;
}

#ifdef _WIN32
#ifndef SIO_UDP_CONNRESET
#define SIO_UDP_CONNRESET _WSAIOW(IOC_VENDOR, 12)
#endif
// This must equal the initial value of handle_ in the class, or a socket never opened would count
// as open.
constexpr std::uintptr_t kNoSocket = ~std::uintptr_t{0};
SOCKET Sock(std::uintptr_t h) {
    return static_cast<SOCKET>(h);
}
#endif

}  // namespace

// `out` is written only after the text has parsed, so a failure leaves the caller's endpoint as it
// was.
bool ParseIpv4(const std::string& dotted, std::uint16_t port, Ipv4Endpoint& out) {
    in_addr addr{};
    if (inet_pton(AF_INET, dotted.c_str(), &addr) != 1)
        return false;
    out.address = ntohl(addr.s_addr);
    out.port = port;
    return true;
}

std::string FormatIpv4(const Ipv4Endpoint& e) {
    return std::to_string((e.address >> 24) & 0xFF) + "." + std::to_string((e.address >> 16) & 0xFF) + "." +
           std::to_string((e.address >> 8) & 0xFF) + "." + std::to_string(e.address & 0xFF) + ":" +
           std::to_string(e.port);
}

UdpSocket::~UdpSocket() {
    Close();
}

#ifdef _WIN32

bool UdpSocket::IsOpen() const {
    return handle_ != kNoSocket;
}

bool UdpSocket::Open(const Ipv4Endpoint& local, int receiveTimeoutMs, std::string& error) {
    // Reopening first releases the former socket and its library start-up, which would otherwise
    // leak when handle_ is overwritten.
    Close();
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        error = "socket library start-up failed";
        return false;
    }
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) {
        WSACleanup();
        error = "socket creation failed";
        return false;
    }
    // Without this a port-unreachable reply to an earlier send fails the next receive at once.
    BOOL reportReset = FALSE;
    // The result of the call below is not checked: the socket is used even if the option is not
    // accepted.
    DWORD returned = 0;
    ::WSAIoctl(s, SIO_UDP_CONNRESET, &reportReset, sizeof reportReset, nullptr, 0, &returned, nullptr,
               nullptr);
    sockaddr_in a = ToSockaddr(local);
    // Windows takes this option as a number of milliseconds, where POSIX takes a timeval.
    DWORD timeout = static_cast<DWORD>(receiveTimeoutMs);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        error = "bind to " + FormatIpv4(local) + " failed";
    } else if (::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                            sizeof timeout) != 0) {
        error = "receive time-out option failed";
    } else {
        handle_ = static_cast<std::uintptr_t>(s);
        return true;
    }
    ::closesocket(s);
    // Balances the WSAStartup above, since handle_ was never set and Close would therefore not do
    // it.
    WSACleanup();
    return false;
}

void UdpSocket::Close() {
    if (handle_ == kNoSocket)
        return;
    ::closesocket(Sock(handle_));
    // Marking the socket closed makes a second Close, such as the destructor's, return early
    // instead of cleaning up the library twice.
    handle_ = kNoSocket;
    WSACleanup();
}

bool UdpSocket::SendTo(const Ipv4Endpoint& to, std::span<const std::uint8_t> data) {
    if (!IsOpen())
        return false;
    sockaddr_in a = ToSockaddr(to);
    int n = ::sendto(Sock(handle_), reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()),
                     0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // An error returns -1, which matches no length; an empty datagram returns 0 and counts as
    // sent.
    return n == static_cast<int>(data.size());
}

int UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer, Ipv4Endpoint& from, int timeoutMs) {
    if (!IsOpen())
        return -1;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(Sock(handle_), &set);
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 µs.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (::select(0, &set, nullptr, nullptr, &tv) <= 0)
        return -1;
    sockaddr_in a{};
    int len = sizeof a;
    int n = ::recvfrom(Sock(handle_), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()),
                       0, reinterpret_cast<sockaddr*>(&a), &len);
    // A datagram longer than the buffer arrives cut (WSAEMSGSIZE), like on POSIX.
    if (n == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEMSGSIZE)
            return -1;
        // The error carries no length, so the full buffer is reported: 300 bytes sent to a buffer
        // of 256 return 256. The sender is filled in as usual.
        n = static_cast<int>(buffer.size());
    }
    from.address = ntohl(a.sin_addr.s_addr);
    from.port = ntohs(a.sin_port);
    return n;
}

#else

bool UdpSocket::IsOpen() const {
    return fd_ >= 0;
}

bool UdpSocket::Open(const Ipv4Endpoint& local, int receiveTimeoutMs, std::string& error) {
    Close();
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (s < 0) {
        error = std::string("socket creation failed: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in a = ToSockaddr(local);
    timeval tv{receiveTimeoutMs / 1000, (receiveTimeoutMs % 1000) * 1000};
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        // The reason is taken from errno before the close below, which could overwrite it.
        error = "bind to " + FormatIpv4(local) + " failed: " + std::strerror(errno);
    } else if (::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) {
        error = std::string("receive time-out option failed: ") + std::strerror(errno);
    } else {
        fd_ = s;
        return true;
    }
    ::close(s);
    return false;
}

void UdpSocket::Close() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
}

bool UdpSocket::SendTo(const Ipv4Endpoint& to, std::span<const std::uint8_t> data) {
    if (!IsOpen())
        return false;
    sockaddr_in a = ToSockaddr(to);
    ssize_t n =
        ::sendto(fd_, data.data(), data.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return n == static_cast<ssize_t>(data.size());
}

int UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer, Ipv4Endpoint& from, int timeoutMs) {
    if (!IsOpen())
        return -1;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // The channels poll on a fixed schedule, so the answer has usually arrived by the time they
    // look: take it at once and wait only when nothing is there (one system call instead of two).
    ssize_t n =
        ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), &len);
    // Only an empty queue or an interrupting signal leads on to the wait; other errors end the
    // call.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return -1;
    if (n < 0) {
        pollfd p{fd_, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&p, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            return -1;
        // The first attempt may have changed len, and recvfrom needs the full size of the address
        // buffer on entry.
        len = sizeof a;
        // Still non-blocking, because a datagram announced by poll can be dropped before it is
        // read, for instance on a bad checksum, and a blocking call would then wait again.
        n = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a),
                       &len);
        if (n < 0)
            return -1;
    }
    from.address = ntohl(a.sin_addr.s_addr);
    from.port = ntohs(a.sin_port);
    // A result of 0 is an empty datagram that did arrive, not a time-out.
    return static_cast<int>(n);
}

#endif

}  // namespace kalvent
