#pragma once

#include <poll.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/Frame.h"
#include "sim/SimSocket.h"

namespace kalvent::test {

// A PC-side UDP socket on 127.0.0.1 for talking to the simulator byte by byte.
class LoopbackClient {
  public:
    explicit LoopbackClient(int port) {
        std::uint32_t a = 0;
        ParseIpv4("127.0.0.1", a);
        std::string error;
        bound = socket_.Bind({a, static_cast<std::uint16_t>(port)}, error);
    }

    bool Send(const std::vector<std::uint8_t>& frame, const std::string& address, int port) {
        std::uint32_t a = 0;
        ParseIpv4(address, a);
        return socket_.Send(frame, {a, static_cast<std::uint16_t>(port)});
    }

    struct Datagram {
        std::vector<std::uint8_t> bytes;
        SimEndpoint from;
    };
    std::optional<Datagram> Receive(int timeoutMs = 500) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::array<std::uint8_t, 2048> buffer{};
        while (true) {
            Datagram d;
            int n = socket_.Receive(buffer, d.from);
            if (n >= 0) {
                d.bytes.assign(buffer.begin(), buffer.begin() + n);
                return d;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd fd{socket_.Fd(), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left.count()));
        }
    }

    bool bound = false;

  private:
    SimSocket socket_;
};

// A 350-byte request frame with the given command, address and block.
inline std::vector<std::uint8_t> Request(std::uint8_t command, std::uint8_t address,
                                         std::uint16_t block = 0) {
    std::vector<std::uint8_t> f(frame::kRequestLength, 0);
    WriteRequestHeader(f, {command, address, block});
    return f;
}

}  // namespace kalvent::test
