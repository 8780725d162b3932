// The desktop program under a full plant: 24 simulated controllers (20 direct, 4 behind the
// gateway) answering at full rate in this process, `kalvent2` with its window (offscreen) as a
// process of its own, every page built and the relay, parameter and input/output pages of each
// model (then the system sheet's pages) shown in turn, one every `--tour` milliseconds (0: the
// window stays on its first page). Reports the desktop process's CPU use in percent of one core
// and, in a second run with the event-loop probe, how promptly its user-interface thread answered
// (lateness of a 10 ms timer, p99), against the goals of at most 3 % of one core and 16 ms.
//
//   bench_desktop [--seconds N] [--port-base P] [--program PATH] [--tour MS]
#if __has_include("sim/SimPlant.h")
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

constexpr double kGoalCpuPercent = 3.0;
constexpr double kGoalP99Ms = 16.0;
constexpr int kDirect = 20;

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    int portBase = 26000;
    std::string program = KALVENT2_BIN;
    int tourMillis = 1000;
    double timeScale = 60;
    for (int k = 1; k + 1 < argc; k += 2) {
        std::string opt = argv[k];
        if (opt == "--seconds")
            seconds = std::stod(argv[k + 1]);
        if (opt == "--port-base")
            portBase = std::stoi(argv[k + 1]);
        if (opt == "--program")
            program = argv[k + 1];
        if (opt == "--tour")
            tourMillis = std::stoi(argv[k + 1]);
        if (opt == "--time-scale")
            timeScale = std::stod(argv[k + 1]);
    }

    SimConfig config;
    config.portBase = portBase;
    config.timeScale = timeScale;
    for (int n = 1; n <= 24; ++n) {
        ControllerDef def;
        def.installation = n;
        def.model = ModelOf(n);
        def.variant = DefaultVariant(def.model);
        def.reach = n <= kDirect ? SimReach::Direct : SimReach::Gateway;
        def.program = n;
        config.controllers.push_back(def);
    }
    SimPlant plant(config);
    std::string error;
    if (!plant.Start(error)) {
        std::fprintf(stderr, "bench_desktop: %s\n", error.c_str());
        return 2;
    }

    test::TempDir dir;
    DataPaths paths(dir.Path() / "Kalvent", dir.Path() / "TOSMAN");
    if (!WritePlantTable(config.controllers, paths.SysParameterFile(), error)) {
        std::fprintf(stderr, "bench_desktop: %s\n", error.c_str());
        return 2;
    }
    // Section markers only: the built-in texts, and no note about a missing language file.
    {
        std::ofstream language(paths.LanguageFile(), std::ios::binary);
        for (const char* s :
             {"TxtTab",     "TxtProgHead_1", "TxtSQL",    "TxtMain",       "TxtSystem",     "TxtTasten",
              "TxtAnlage",  "TxtStatus",     "TxtTK4Par", "TxtTK4ParSpan", "TxtTK4Abg",     "TxtTK4AbgSpan",
              "TxtTK4Outs", "TxtTK4Fkt",     "TxtTK4Frt", "TxtTKKPar",     "TxtTKKParSpan", "TxtTKKAbg",
              "TxtTKKOuts", "TxtTKKFkt",     "TxtTK2Par", "TxtTK2ParSpan", "TxtTK2Abg",     "TxtTK2Outs",
              "TxtTK2Fkt",  "TxtTK2Frt",     "TxtError",  "TxtContext",    "TxtDiag1"}) {
            std::string marker = s;
            marker.resize(21, '-');
            language << marker << "\r\n";
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Two runs of the desktop: the first measures its CPU use as the plant runs it, the second
    // its event-loop lateness with the probe's 10 ms timer, whose own wake-ups would otherwise
    // count against the program.
    auto run = [&](const std::filesystem::path& probeFile, double& cpu, double& answersPerSecond,
                   double& wall, int& exitCode) {
        std::vector<std::string> args = {"--data-root", paths.Root().string(),
                                         "--lab-root",  paths.LabRoot().string(),
                                         "--network",   "127.0.48",
                                         "--bind",      "127.0.0.1",
                                         "--port-base", std::to_string(portBase),
                                         "--page-tour", std::to_string(tourMillis)};
        if (!probeFile.empty()) {
            args.push_back("--probe-event-loop");
            args.push_back(probeFile.string());
        }
        test::ChildProcess child(program, args, dir.Path());
        std::this_thread::sleep_for(std::chrono::seconds(4));
        std::uint64_t answersBefore = 0;
        for (int n = 1; n <= 24; ++n)
            answersBefore += plant.AnswerCount(n);
        const double cpuBefore = CpuSeconds(child.Pid());
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpuAfter = CpuSeconds(child.Pid());
        std::uint64_t answersAfter = 0;
        for (int n = 1; n <= 24; ++n)
            answersAfter += plant.AnswerCount(n);
        child.Signal(SIGTERM);
        exitCode = child.Wait(std::chrono::seconds(8));
        cpu = cpuBefore < 0 || cpuAfter < 0 ? -1 : 100.0 * (cpuAfter - cpuBefore) / wall;
        answersPerSecond = static_cast<double>(answersAfter - answersBefore) / wall;
    };
    double cpu = -1, answersPerSecond = 0, wall = 0;
    int exitCode = -1;
    run({}, cpu, answersPerSecond, wall, exitCode);
    const auto probeFile = dir.Path() / "probe.txt";
    double probedCpu = -1, probedAnswers = 0, probedWall = 0;
    int probedExit = -1;
    run(probeFile, probedCpu, probedAnswers, probedWall, probedExit);
    plant.Stop();

    std::ifstream probe(probeFile);
    std::string word;
    double ticks = 0, p50 = -1, p99 = -1, worst = -1;
    while (probe >> word) {
        if (word == "ticks")
            probe >> ticks;
        if (word == "p50_ms")
            probe >> p50;
        if (word == "p99_ms")
            probe >> p99;
        if (word == "max_ms")
            probe >> worst;
    }
    const bool cpuOk = cpu >= 0 && cpu <= kGoalCpuPercent;
    const bool latencyOk = p99 >= 0 && p99 <= kGoalP99Ms;
    std::printf("plant: 24 controllers (%d direct, %d behind the gateway), %.0f answers/s, measured %.1f s\n",
                kDirect, 24 - kDirect, answersPerSecond, wall);
    std::printf("pages: %s\n",
                tourMillis > 0
                    ? ("data pages shown in turn, one per " + std::to_string(tourMillis) + " ms").c_str()
                    : "first page only");
    std::printf("desktop CPU: %.2f %% of one core over %.1f s, exit code %d\n", cpu, wall, exitCode);
    std::printf(
        "event loop lateness (second run, with the probe; CPU then %.2f %%, %.0f answers/s, exit code "
        "%d): p50 %.2f ms, p99 %.2f ms, max %.2f ms over %.0f ticks\n",
        probedCpu, probedAnswers, probedExit, p50, p99, worst, ticks);
    std::printf("goals: CPU <= %.0f %% %s, p99 <= %.0f ms %s\n", kGoalCpuPercent, cpuOk ? "met" : "MISSED",
                kGoalP99Ms, latencyOk ? "met" : "MISSED");
    return cpuOk && latencyOk ? 0 : 1;
}
#else
#include <cstdio>
int main() {
    std::fprintf(stderr, "bench_desktop: built without the simulator\n");
    return 2;
}
#endif
