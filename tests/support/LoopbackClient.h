/*
 * Sends raw frames from one UDP socket and receives on that same socket, so an answer sent back to
 * the sender's port arrives here. A failed open does not throw but leaves bound false, so a test
 * has to check it before relying on the client. Request builds a frame that Send takes as it is.
 */
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/Frame.h"
#include "platform/UdpSocket.h"

namespace kalvent::test {

// A PC-side UDP socket on 127.0.0.1 for talking to the simulator byte by byte.
class LoopbackClient {
  public:
    explicit LoopbackClient(int port) {
        Ipv4Endpoint local;
        ParseIpv4("127.0.0.1", static_cast<std::uint16_t>(port), local);
        std::string error;
        bound = socket_.Open(local, 500, error);
    }

    bool Send(const std::vector<std::uint8_t>& frame, const std::string& address, int port) {
        Ipv4Endpoint to;
        ParseIpv4(address, static_cast<std::uint16_t>(port), to);
        return socket_.SendTo(to, frame);
    }

    struct Datagram {
        std::vector<std::uint8_t> bytes;
        Ipv4Endpoint from;
    };
    std::optional<Datagram> Receive(int timeoutMs = 500) {
        std::array<std::uint8_t, 2048> buffer{};
        Datagram d;
        int n = socket_.ReceiveFrom(buffer, d.from, timeoutMs);
        // Only a negative result means that no datagram came; a length of 0 gives a Datagram with
        // empty bytes.
        if (n < 0)
            return std::nullopt;
        d.bytes.assign(buffer.begin(), buffer.begin() + n);
        return d;
    }

    bool bound = false;

  private:
    UdpSocket socket_;
};

// A 350-byte request frame with the given command, address and block.
inline std::vector<std::uint8_t> Request(std::uint8_t command, std::uint8_t address,
                                         std::uint16_t block = 0) {
    // Bytes that the header does not cover stay zero until the test fills them in.
    std::vector<std::uint8_t> f(frame::kRequestLength, 0);
    WriteRequestHeader(f, {command, address, block});
    return f;
}

}  // namespace kalvent::test
