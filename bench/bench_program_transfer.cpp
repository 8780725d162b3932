// Time of a whole-memory program transfer (516 blocks, Toka 4700 with names) against a simulated
// controller on loopback, as a ratio of the protocol's own limit: 516 exchanges of two 25 ms
// pauses each = 25.8 s. Goal: ratio <= 1.05. Run by hand: build/bench/bench_program_transfer
#include <cstdio>

#if __has_include("sim/SimPlant.h")
#include <chrono>
#include <string>
#include <thread>

#include "core/StderrOperator.h"
#include "link/Channel.h"
#include "link/LinkShared.h"
#include "plant/Context.h"
#include "programs/ProgramImages.h"
#include "programs/ProgramTransfer.h"
#include "sim/PlantDescription.h"
#include "sim/SimPlant.h"

// Runs the simulator, one channel thread and the transfer in a single process. Only the span from
// StartDownload until Poll reports the end is timed; starting the link and shutting down stay
// outside it.
int main() {
    using namespace kalvent;
    using namespace std::chrono;
    constexpr int kPortBase = 26900;
    constexpr double kLimitSeconds = 516 * 2 * 0.025;

    SimConfig config;
    config.portBase = kPortBase;
    std::string error;
    if (!ParsePlantDescription("1 4700 direct variant=2\n", config.controllers, error))
        return 1;
    SimPlant sim(config);
    if (!sim.Start(error)) {
        std::fprintf(stderr, "tokasim: %s\n", error.c_str());
        return 1;
    }

    RuntimeSettings settings;
    settings.dataRoot = std::filesystem::temp_directory_path() / "kalvent-bench-transfer";
    settings.network = "127.0.48";
    settings.bindAddress = "127.0.0.1";
    // Must be the simulator's port base, or the channel would not reach it.
    settings.portBase = kPortBase;
    std::filesystem::create_directories(settings.dataRoot);
    StderrOperator op;
    SystemClock clock;
    Context ctx(settings, op, clock);
    InstallationEntry entry;
    entry.installationType = 1;
    ctx.table.SetEntry(0, DeriveEntry(entry, 0));
    ctx.table.DeriveInstallationKinds();

    UdpTransportFactory factory;
    LinkShared shared(ctx, nullptr, factory, LinkTiming{});
    Channel channel(shared, 0);
    // Zero means success. The port has to be open before the channel's thread is started below.
    if (channel.SetUpChannel() != 0) {
        std::fprintf(stderr, "cannot open the channel's port\n");
        return 1;
    }
    channel.SetActive(true);
    ctx.linkControl.threadRunning[0] = 1;
    channel.Start();
    // A variant of 0 stands for a controller whose status has not arrived yet. Waiting for it
    // keeps the link's start-up out of the measured time.
    while (ctx.Record(0).status.Load().controllerVariant == 0)
        std::this_thread::sleep_for(milliseconds(5));

    ProgramImages images(ctx);
    ProgramTransfer transfer(ctx, images);
    const auto start = steady_clock::now();
    transfer.StartDownload(0, TransferOrigin::Toka4700);
    // The 1 ms sleep limits the error at the end of the measurement to little more than that,
    // against 50 ms for one exchange.
    while (!transfer.Poll())
        std::this_thread::sleep_for(milliseconds(1));
    const double seconds = duration<double>(steady_clock::now() - start).count();

    // The stop flag must be set before Join, which otherwise waits for a thread that was never
    // told to end. The simulator and the data folder go only after that thread has finished with
    // them.
    ctx.linkControl.threadStop[0] = 1;
    channel.Join();
    sim.Stop();
    std::filesystem::remove_all(settings.dataRoot);
    std::printf("516-block download: %.2f s, limit %.1f s, ratio %.3f (goal <= 1.05)\n", seconds,
                kLimitSeconds, seconds / kLimitSeconds);
    // The goal allows up to 25.8 s * 1.05 = 27.09 s.
    return seconds / kLimitSeconds <= 1.05 ? 0 : 1;
}

#else
// Nothing was measured, yet the exit code is 0, so a build without the simulator does not count as
// a failure.
int main() {
    std::printf("bench_program_transfer needs the simulator (src/sim)\n");
    return 0;
}
#endif
