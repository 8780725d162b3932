#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "link/Frame.h"
#include "platform/UdpSocket.h"

namespace kalvent::test {

// A controller (or gateway) on loopback that answers the link's requests and misbehaves on
// request. It answers every request with a status header whose answerCommand, answerAddress and
// answerBlock echo the request and whose analogValue[0] is `value`; read commands get a payload of
// the command's length with byte k = k + 1, parameter writes get their request payload back.
class FakeController {
  public:
    enum class Mode {
        Answer,     // as a controller should
        Silent,     // receives, never answers
        WrongHead,  // first byte 0x31
        Truncated,  // status header, half the payload
        OtherPort,  // a well-formed answer, but sent from another port of the same address
    };

    struct Seen {
        std::uint8_t command;
        std::uint8_t address;
        std::uint16_t block;
        std::chrono::steady_clock::time_point at;
    };

    FakeController(const std::string& address, std::uint16_t port) {
        std::string error;
        if (!ParseIpv4(address, port, local_) || !socket_.Open(local_, 50, error)) {
            throw std::runtime_error("fake controller: " + error);
        }
        Ipv4Endpoint other = local_;
        other.port = static_cast<std::uint16_t>(port + 50);  // stays inside the test's range of 100 ports
        if (!otherSocket_.Open(other, 50, error))
            throw std::runtime_error("fake controller: " + error);
        thread_ = std::thread([this] { Run(); });
    }
    ~FakeController() {
        stop_ = true;
        thread_.join();
    }
    FakeController(const FakeController&) = delete;
    FakeController& operator=(const FakeController&) = delete;

    void SetMode(Mode m) { mode_ = m; }
    void SetValue(std::int16_t v) { value_ = v; }
    void SetVariant(std::uint8_t v) { variant_ = v; }

    std::vector<Seen> Requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return seen_.size();
    }

  private:
    void Run() {
        std::vector<std::uint8_t> in(frame::kBufferSize);
        while (!stop_) {
            Ipv4Endpoint from;
            int n = socket_.ReceiveFrom(in, from, 50);
            if (n < 0)
                continue;
            std::span<const std::uint8_t> request(in.data(), static_cast<std::size_t>(n));
            RequestHeader h = ReadRequestHeader(request);
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({h.command, h.address, h.block, std::chrono::steady_clock::now()});
            }
            Reply(request, h, from);
        }
    }

    void Reply(std::span<const std::uint8_t> request, const RequestHeader& h, const Ipv4Endpoint& to) {
        const Mode mode = mode_;
        if (mode == Mode::Silent)
            return;
        std::vector<std::uint8_t> out(frame::kAnswerPayloadOffset, 0);
        out[0] = mode == Mode::WrongHead ? 0x31 : frame::kHead0;
        out[1] = frame::kHead1;
        StatusRecord s;
        s.answerCommand = h.command;
        s.answerAddress = h.address;
        s.answerBlock = h.block;
        s.controllerVariant = variant_;
        s.analogValue[0] = value_;
        EncodeStatus(s, out);
        if (const CommandInfo* c = FindCommand(h.command)) {
            std::size_t payload = static_cast<std::size_t>(c->answerPayload);
            if (mode == Mode::Truncated)
                payload /= 2;
            for (std::size_t k = 0; k < payload; ++k) {
                const bool echo = c->kind == CommandKind::ParameterWrite &&
                                  frame::kRequestPayloadOffset + k < request.size();
                out.push_back(echo ? request[frame::kRequestPayloadOffset + k]
                                   : static_cast<std::uint8_t>(k + 1));
            }
        }
        (mode == Mode::OtherPort ? otherSocket_ : socket_).SendTo(to, out);
    }

    Ipv4Endpoint local_;
    UdpSocket socket_;
    UdpSocket otherSocket_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<Mode> mode_{Mode::Answer};
    std::atomic<std::int16_t> value_{100};
    std::atomic<std::uint8_t> variant_{1};
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

}  // namespace kalvent::test
