// A full plant polled by the engine: 24 simulated controllers (20 direct, 4 behind the gateway)
// in this process, `kalvent2 --headless` as a process of its own so that its CPU time is its own.
// Reports the exchange rate of every direct channel against the design limit (one exchange per
// two 25 ms pauses: 20 per second) and the engine's CPU use in percent of one core.
//
//   bench_plant_polling [--seconds N] [--port-base P] [--engine PATH]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchPlant.h"
#include "platform/DataPaths.h"
#include "sim/PlantTable.h"
#include "sim/SimPlant.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using namespace kalvent;
using bench::CpuSeconds;
using bench::ModelOf;
using Clock = std::chrono::steady_clock;

constexpr double kDesignLimit = 20.0;  // exchanges per second of one channel
constexpr double kGoalRatio = 0.95;
constexpr double kGoalCpuPercent = 1.5;
constexpr int kDirect = 20;

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    int portBase = 25000;
    std::string engine = KALVENT2_BIN;
    for (int k = 1; k + 1 < argc; k += 2) {
        std::string opt = argv[k];
        if (opt == "--seconds")
            seconds = std::stod(argv[k + 1]);
        if (opt == "--port-base")
            portBase = std::stoi(argv[k + 1]);
        if (opt == "--engine")
            engine = argv[k + 1];
    }

    // The plant: every controller runs a program, so the answers carry changing values.
    SimConfig config;
    config.portBase = portBase;
    config.timeScale = 60;
    for (int n = 1; n <= 24; ++n) {
        ControllerDef def;
        def.installation = n;
        def.model = ModelOf(n);
        def.variant = def.model == SimModel::Toka4700 && n % 2 == 0 ? 2 : DefaultVariant(def.model);
        def.reach = n <= kDirect ? SimReach::Direct : SimReach::Gateway;
        def.program = n;
        config.controllers.push_back(def);
    }
    SimPlant plant(config);
    std::string error;
    if (!plant.Start(error)) {
        std::fprintf(stderr, "bench_plant_polling: %s\n", error.c_str());
        return 2;
    }

    test::TempDir dir;
    DataPaths paths(dir.Path() / "Kalvent", dir.Path() / "TOSMAN");
    if (!WritePlantTable(config.controllers, paths.SysParameterFile(), error)) {
        std::fprintf(stderr, "bench_plant_polling: %s\n", error.c_str());
        return 2;
    }
    test::ChildProcess child(
        engine,
        {"--headless", "--data-root", paths.Root().string(), "--lab-root", paths.LabRoot().string(),
         "--network", "127.0.48", "--bind", "127.0.0.1", "--port-base", std::to_string(portBase)},
        dir.Path());

    // The link needs two supervisor seconds to come up; measure after it runs steadily.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    std::vector<std::uint64_t> before(25);
    for (int n = 1; n <= 24; ++n)
        before[static_cast<std::size_t>(n)] = plant.AnswerCount(n);
    double cpuBefore = CpuSeconds(child.Pid());
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double cpuAfter = CpuSeconds(child.Pid());
    std::vector<double> rate(25);
    for (int n = 1; n <= 24; ++n) {
        rate[static_cast<std::size_t>(n)] =
            static_cast<double>(plant.AnswerCount(n) - before[static_cast<std::size_t>(n)]) / wall;
    }
    child.Signal(SIGTERM);
    int exitCode = child.Wait(std::chrono::seconds(5));
    plant.Stop();

    double lo = 1e9, hi = 0, sum = 0, gateway = 0;
    for (int n = 1; n <= kDirect; ++n) {
        double r = rate[static_cast<std::size_t>(n)];
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        sum += r;
    }
    for (int n = kDirect + 1; n <= 24; ++n)
        gateway += rate[static_cast<std::size_t>(n)];
    double mean = sum / kDirect;
    double cpu = cpuBefore < 0 || cpuAfter < 0 ? -1 : 100.0 * (cpuAfter - cpuBefore) / wall;
    bool rateOk = lo / kDesignLimit >= kGoalRatio;
    bool cpuOk = cpu >= 0 && cpu <= kGoalCpuPercent;

    std::printf("plant: %d direct + %d behind the gateway, measured %.1f s (engine exit code %d)\n", kDirect,
                24 - kDirect, wall, exitCode);
    std::printf(
        "direct channels: min %.2f/s, mean %.2f/s, max %.2f/s of %.0f/s -> ratio min %.3f, mean %.3f\n", lo,
        mean, hi, kDesignLimit, lo / kDesignLimit, mean / kDesignLimit);
    std::printf("gateway channel: %.2f exchanges/s shared by %d installations (ratio %.3f)\n", gateway,
                24 - kDirect, gateway / kDesignLimit);
    std::printf("engine CPU: %.2f %% of one core (%.3f s in %.1f s)\n", cpu, cpuAfter - cpuBefore, wall);
    std::printf("goals: ratio >= %.2f %s, CPU <= %.1f %% %s\n", kGoalRatio, rateOk ? "met" : "MISSED",
                kGoalCpuPercent, cpuOk ? "met" : "MISSED");
    return rateOk && cpuOk ? 0 : 1;
}
