/*
 * Serves the control port from a background thread: each datagram loses its trailing line ends, is
 * carried out on the plant by ExecuteControlCommand, and the reply goes back to its sender. Start
 * opens the socket before the thread exists, and Stop joins the thread before closing the socket,
 * so Run does not work on a closed one.
 */
#include "sim/ControlPort.h"

#include <array>

#include "sim/ControlCommand.h"

namespace kalvent {

ControlPort::~ControlPort() {
    Stop();
}

bool ControlPort::Start(int port, std::string& error) {
    if (port < 1 || port > 65535) {
        error = "control port must be 1..65535";
        return false;
    }
    Ipv4Endpoint local;
    ParseIpv4("127.0.0.1", static_cast<std::uint16_t>(port), local);
    if (!socket_.Open(local, kWaitMs, error))
        return false;
    port_ = port;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void ControlPort::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    socket_.Close();
}

void ControlPort::Run() {
    std::array<std::uint8_t, 2048> buffer{};
    while (!stop_) {
        Ipv4Endpoint from;
        int n = socket_.ReceiveFrom(buffer, from, kWaitMs);
        // Nothing was received; going round again checks stop_, which is how Stop ends the loop.
        if (n < 0)
            continue;
        std::string line(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        std::string reply = ExecuteControlCommand(plant_, line) + "\n";
        socket_.SendTo(from, std::span<const std::uint8_t>(
                                 reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()));
    }
}

}  // namespace kalvent
