// tokasim: the controller simulator, the demo plant and the integration-test peer.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/StandardInput.h"
#include "platform/TerminationSignal.h"
#include "sim/ControlCommand.h"
#include "sim/ControlPort.h"
#include "sim/PlantTable.h"
#include "sim/SimOptions.h"
#include "sim/SimPlant.h"

// Exit codes keep the cases apart: 2 for options that Finish refuses, 1 for a table that cannot be
// written or a plant or control port that does not start, 0 for a written table or an orderly end.
int main(int argc, char** argv) {
    using namespace kalvent;
    CLI::App app{"", "tokasim"};
    SimCommandLine commandLine(app);
    // A negative code means go on; zero or above ends the program at once with that code.
    if (int code = ParseCommandLine(app, argc, argv); code >= 0)
        return code;
    SimOptions options;
    std::string error;
    if (!commandLine.Finish(options, error)) {
        std::fprintf(stderr, "tokasim: %s\n", error.c_str());
        return 2;
    }
    if (!options.writeTable.empty()) {
        if (!WritePlantTable(options.plant.controllers, options.writeTable, error)) {
            std::fprintf(stderr, "tokasim: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "tokasim: installation table written to %s\n", options.writeTable.c_str());
        return 0;
    }
    // Comes before the input thread is created: on POSIX a new thread inherits the signal mask of
    // its creator, so a mask set here holds there too.
    BlockTerminationSignals();
    SimPlant plant(options.plant);
    if (!plant.Start(error)) {
        std::fprintf(stderr, "tokasim: %s\n", error.c_str());
        return 1;
    }
    ControlPort control(plant);
    if (options.controlPort && !control.Start(*options.controlPort, error)) {
        std::fprintf(stderr, "tokasim: control port: %s\n", error.c_str());
        return 1;
    }
    // The string built for the control port lives until the end of this whole call, so its c_str()
    // stays valid while it is printed.
    std::fprintf(stderr, "tokasim: %zu controllers on %s.x, ports from %d, time scale %g%s\n",
                 options.plant.controllers.size(), options.plant.network.c_str(), options.plant.portBase,
                 options.plant.timeScale,
                 options.controlPort ? (", control port " + std::to_string(control.Port())).c_str() : "");

    // Standard input is polled, not read blocking, so that the reader ends with the program.
    std::atomic<bool> done{false};
    std::thread input;
    if (options.readStdin) {
        input = std::thread([&plant, &done] {
            std::string pending;
            char chunk[512];
            while (!done) {
                // A result of 0 only means that nothing has arrived; the loop then looks at done
                // again, which lets the join below return.
                const long n = ReadStandardInput(chunk, sizeof chunk, 200);
                if (n == 0)
                    continue;
                if (n < 0)
                    return;  // end of input: keep simulating until the signal
                pending.append(chunk, static_cast<std::size_t>(n));
                // A chunk may hold several lines or part of one: "a\nb" runs "a" and keeps "b" in
                // pending until its newline arrives.
                for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
                    std::string line = pending.substr(0, eol);
                    pending.erase(0, eol + 1);
                    if (line.find_first_not_of(" \t\r") == std::string::npos)
                        continue;
                    std::printf("%s\n", ExecuteControlCommand(plant, line).c_str());
                    // Through a pipe stdout is buffered in blocks, so without the flush a peer
                    // waiting for its reply would hang.
                    std::fflush(stdout);
                }
            }
        });
    }
    WaitForTerminationSignal();
    // Set before the join, or the thread would go on polling. The thread uses plant by reference,
    // so it is joined before the plant is stopped.
    done = true;
    if (input.joinable())
        input.join();
    control.Stop();
    plant.Stop();
    ReportOrderlyEnd();
    return 0;
}
