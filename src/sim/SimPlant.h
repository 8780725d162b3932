#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/StatusRecord.h"
#include "platform/UdpSocket.h"
#include "sim/ControllerDef.h"
#include "sim/FaultSettings.h"
#include "sim/SimController.h"

namespace kalvent {

// The ports from the port base on that a plant takes: the 24 controllers and the gateway, and for
// each the port its "answer from another port" fault sends from.
inline constexpr int kSimPortSpan = 50;

struct SimConfig {
    std::string network = "127.0.48";  // first three octets; only loopback prefixes are served
    int portBase = 65000;
    double timeScale = 1.0;  // program seconds per real second
    std::vector<ControllerDef> controllers;
};

// One request as the plant saw it, for tests that check which installation was polled when.
struct SimRequest {
    int installation = 0;  // 1..24
    std::uint8_t command = 0;
    std::uint16_t block = 0;
    bool viaGateway = false;
    std::chrono::steady_clock::time_point at{};
};

// A simulated plant: every configured controller on its own loopback address and port, the
// gateway for those behind it. One thread per address answers requests; one more lets program
// time run and sends the answers that a fault holds back.
// Every public call is thread-safe; installations are numbered 1..24 as the operator sees them.
class SimPlant {
  public:
    explicit SimPlant(SimConfig config);
    ~SimPlant();
    SimPlant(const SimPlant&) = delete;
    SimPlant& operator=(const SimPlant&) = delete;

    // Binds every socket and starts answering. False with the reason (nothing stays open).
    bool Start(std::string& error);
    void Stop();

    const SimConfig& Config() const { return config_; }
    bool Has(int installation) const;
    std::vector<int> Installations() const;

    bool StartProgram(int installation, int program, std::string& error);
    bool StopProgram(int installation, std::string& error);
    bool SetOperatingMode(int installation, std::uint8_t mode, std::string& error);
    bool SetFaults(int installation, const FaultSettings& faults, std::string& error);
    FaultSettings Faults(int installation) const;
    void SetTimeScale(double scale);

    // The controller's current status header, nullopt for an installation not in the plant.
    std::optional<StatusRecord> Status(int installation) const;
    // Runs f on the controller under the plant's lock (tests inspect or prepare its memory).
    bool WithController(int installation, const std::function<void(SimController&)>& f);
    // Lets program time pass at once, as if the plant had run that long.
    void AdvanceProgramTime(double seconds);

    std::uint64_t RequestCount(int installation) const;  // requests addressed to it
    std::uint64_t AnswerCount(int installation) const;   // answers it sent
    std::vector<SimRequest> RequestLog() const;          // the latest requests, oldest first
    void ClearRequestLog();

  private:
    struct Channel {
        int slot = 0;  // 0..23 direct, 24 gateway
        Ipv4Endpoint local;
        UdpSocket socket;
        UdpSocket otherPort;  // same address, another port: the "answer from another port" fault
        std::thread thread;
    };
    struct Delayed {
        std::chrono::steady_clock::time_point due;
        std::size_t channel;
        Ipv4Endpoint to;
        bool otherPort;
        std::vector<std::uint8_t> data;
    };
    struct Unit {
        std::unique_ptr<SimController> controller;
        FaultSettings faults;
        std::uint64_t requests = 0;
        std::uint64_t answers = 0;
    };

    void Serve(std::size_t channel);
    void RunClock();
    void Handle(std::size_t channel, std::span<const std::uint8_t> request, const Ipv4Endpoint& from);
    void SendDue(std::chrono::steady_clock::time_point now);
    void Tick(std::chrono::steady_clock::time_point now);
    Unit* Find(int installation);
    const Unit* Find(int installation) const;

    SimConfig config_;
    mutable std::mutex mutex_;
    std::vector<Unit> units_;
    std::vector<std::unique_ptr<Channel>> channels_;  // fixed while the plant runs
    std::deque<Delayed> delayed_;
    std::deque<SimRequest> log_;
    std::mt19937 random_{4700};
    std::chrono::steady_clock::time_point lastTick_{};
    std::atomic<bool> stop_{false};
    std::condition_variable wake_;  // the clock thread: a delayed answer was queued, or stop
    std::thread clock_;
};

}  // namespace kalvent
