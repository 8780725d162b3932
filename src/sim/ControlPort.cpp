#include "sim/ControlPort.h"

#include <poll.h>

#include <array>

#include "sim/ControlCommand.h"

namespace kalvent {

ControlPort::~ControlPort() {
    Stop();
}

bool ControlPort::Start(int port, std::string& error) {
    if (port < 0 || port > 65535) {
        error = "control port must be 0..65535";
        return false;
    }
    std::uint32_t loopback = 0;
    ParseIpv4("127.0.0.1", loopback);
    if (!socket_.Bind({loopback, static_cast<std::uint16_t>(port)}, error))
        return false;
    port_ = socket_.Local().port;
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
    pollfd fd{socket_.Fd(), POLLIN, 0};
    while (!stop_) {
        fd.revents = 0;
        if (::poll(&fd, 1, 100) <= 0)
            continue;
        SimEndpoint from;
        int n;
        while ((n = socket_.Receive(buffer, from)) >= 0) {
            std::string line(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            std::string reply = ExecuteControlCommand(plant_, line) + "\n";
            socket_.Send(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(reply.data()),
                                                       reply.size()),
                         from);
        }
    }
}

}  // namespace kalvent
