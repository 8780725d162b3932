/*
 * Wraps one non-blocking IPv4 UDP socket that closes itself. Addresses and ports are in host byte
 * order outside and converted around the system calls. Bind() must succeed before Send() or
 * Receive() can work; until then the descriptor is -1.
 */
#include "sim/SimSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kalvent {

namespace {

sockaddr_in ToSockaddr(const SimEndpoint& e) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(e.address);
    a.sin_port = htons(e.port);
    return a;
}

}  // namespace

bool ParseIpv4(const std::string& text, std::uint32_t& address) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    address = ntohl(a.s_addr);
    return true;
}

SimSocket::~SimSocket() {
    Close();
}

// Leaving -1 behind keeps the moved-from object from closing the descriptor it gave away.
SimSocket::SimSocket(SimSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SimSocket& SimSocket::operator=(SimSocket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// An earlier socket is closed first, so after a failure the object holds none.
bool SimSocket::Bind(const SimEndpoint& local, std::string& error) {
    Close();
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in a = ToSockaddr(local);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        in_addr ia{};
        ia.s_addr = htonl(local.address);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &ia, text, sizeof text);
        // The message is built before the close, which could overwrite errno.
        error = std::string("bind ") + text + ":" + std::to_string(local.port) + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SimSocket::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// After binding to port 0 this tells which port the system chose.
SimEndpoint SimSocket::Local() const {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return {};
    return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

// Also returns -1 when no datagram is waiting, as the socket does not block; from is then
// unchanged. A result of 0 is an empty datagram.
int SimSocket::Receive(std::span<std::uint8_t> buffer, SimEndpoint& from) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&a), &len);
    if (n < 0)
        return -1;
    from = {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
    return static_cast<int>(n);
}

// True means that the system took the whole datagram, not that it arrived.
bool SimSocket::Send(std::span<const std::uint8_t> data, const SimEndpoint& to) {
    sockaddr_in a = ToSockaddr(to);
    return ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           static_cast<ssize_t>(data.size());
}

}  // namespace kalvent
