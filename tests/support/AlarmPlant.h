#pragma once

#include <memory>
#include <string>
#include <vector>

#include "alarms/AlarmRulesFile.h"
#include "alarms/AlarmService.h"
#include "core/LocalTimeShift.h"
#include "support/FileBytes.h"
#include "support/TestContext.h"

namespace kalvent::test {

// An input alarm of each priority on every installation: E01 high, E02 medium, E03 low.
inline constexpr const char* kInputAlarmRules =
    "eingang anlage=* prio=1 eingang=1\n"
    "eingang anlage=* prio=2 eingang=2\n"
    "eingang anlage=* prio=3 eingang=3\n";
// Who acknowledges and shelves from outside the page: the command line.
inline const AlarmActor kServiceActor{"service", 9};

// The alarms of a test's plant, raised by switching digital inputs: every installation is watched
// and runs a program, and each beat moves the plant's fake clock on by a second.
struct AlarmPlant {
    static constexpr long long kBeatMs = 1000;
    static constexpr std::uint8_t kRunning = 3;

    TestContext& plant;
    std::unique_ptr<AlarmService> service;
    AlarmObservations seen;

    explicit AlarmPlant(TestContext& testPlant, const std::string& rules = kInputAlarmRules)
        : plant(testPlant) {
        const DataPaths& paths = plant.ctx->paths;
        std::filesystem::create_directories(paths.Cfg());
        std::filesystem::create_directories(paths.Status());
        WriteFileBytes(AlarmRulesPath(paths), rules);
        service = std::make_unique<AlarmService>(paths, plant.clock);
        service->Start();
        for (auto& o : seen.installations) {
            o.watched = true;
            o.fresh = true;
            o.status.programState = kRunning;
        }
    }

    // input 1 for E01
    void Input(int installation, int input, bool on) {
        auto& bits = seen.installations[static_cast<std::size_t>(installation - 1)].status.digitalInputs;
        const auto bit = static_cast<std::uint8_t>(1u << ((input - 1) % 8));
        auto& byte = bits[static_cast<std::size_t>((input - 1) / 8)];
        byte = static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit);
    }

    std::vector<AlarmTransition> Beat() {
        plant.clock.steady += kBeatMs;
        plant.clock.now = SecondsBefore(plant.clock.now, -kBeatMs / 1000);
        return service->Beat(seen);
    }

    // The id of the alarm listed for the installation.
    long long IdOn(int installation) const {
        for (const Alarm& a : service->Snapshot()) {
            if (a.source.installation == installation)
                return a.id;
        }
        return 0;
    }
};

}  // namespace kalvent::test
