#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/ChannelTransport.h"
#include "link/Supervisor.h"
#include "protocols/ProtocolRecorder.h"
#include "sim/ControlCommand.h"
#include "sim/PlantDescription.h"
#include "sim/PlantTable.h"
#include "sim/SimPlant.h"
#include "support/ChildProcess.h"
#include "support/TestContext.h"

namespace kalvent::test {

// The parameter sets the link accepted, in the order they arrived (channel threads write, the
// test thread reads).
class ArrivalLog final : public LinkEvents {
  public:
    void ParameterSetArrived(int installation, ParameterSet set, bool) override {
        std::lock_guard lock(mutex_);
        arrived_.emplace_back(installation, set);
    }
    std::size_t Count(int installation, ParameterSet set) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& a : arrived_)
            n += a == std::pair{installation, set} ? 1 : 0;
        return n;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, ParameterSet>> arrived_;
};

// The PC's link (supervisor and channels on real sockets) against a tokasim plant on loopback,
// both in this process. The installation table is derived from the plant description.
struct SimEnginePlant {
    TestContext t;
    Context& ctx = *t.ctx;
    UdpTransportFactory transports;
    std::unique_ptr<SimPlant> sim;
    std::unique_ptr<ProtocolRecorder> recorder;  // only when asked for: protocols below the test's data root
    ArrivalLog arrivals;                         // installations 0..23
    std::unique_ptr<Supervisor> supervisor;
    std::string error;

    // `clock`, when given, replaces the test's fake clock (it must outlive the plant).
    SimEnginePlant(int portBase, const std::string& description, double timeScale = 1, bool record = false,
                   const Clock* clock = nullptr)
        : t(clock) {
        SimConfig config;
        config.portBase = portBase;
        config.timeScale = timeScale;
        if (!ParsePlantDescription(description, config.controllers, error))
            return;
        ctx.settings.portBase = portBase;
        ctx.table.FromBlock(PlantTableBlock(config.controllers));
        ctx.table.DeriveInstallationKinds();
        sim = std::make_unique<SimPlant>(config);
        if (!sim->Start(error))
            return;
        if (record)
            recorder = std::make_unique<ProtocolRecorder>(ctx);
        supervisor = std::make_unique<Supervisor>(ctx, &arrivals, recorder.get(), transports);
        supervisor->Start();
    }
    ~SimEnginePlant() {
        if (supervisor)
            supervisor->Stop();
        if (sim)
            sim->Stop();
    }
    bool Ready() const { return supervisor != nullptr; }

    StatusRecord Record(int installation) { return ctx.Record(installation - 1).status.Load(); }
    // Requests the plant saw for one installation since `from`.
    std::vector<SimRequest> RequestsOf(int installation, std::chrono::steady_clock::time_point from = {}) {
        std::vector<SimRequest> out;
        for (const auto& r : sim->RequestLog()) {
            if (r.installation == installation && r.at >= from)
                out.push_back(r);
        }
        return out;
    }
    std::string Do(const std::string& line) { return ExecuteControlCommand(*sim, line); }
};

}  // namespace kalvent::test
