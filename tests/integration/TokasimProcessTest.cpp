// The programs as an operator starts them: tokasim as a process, driven over its control port,
// and kalvent2 --headless polling it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/DataPaths.h"
#include "support/ChildProcess.h"
#include "support/LoopbackClient.h"
#include "support/SimEnginePlant.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

// One command over the control port; empty when no reply came.
std::string Control(test::LoopbackClient& client, int port, const std::string& line) {
    client.Send(std::vector<std::uint8_t>(line.begin(), line.end()), "127.0.0.1", port);
    auto reply = client.Receive(1000);
    return reply ? std::string(reply->bytes.begin(), reply->bytes.end()) : std::string();
}

std::uint64_t Field(const std::string& status, const std::string& key) {
    auto at = status.find(" " + key + "=");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + key.size() + 2));
}

TEST(TokasimProcess, RejectsABadPlantDescriptionNamingTheLine) {
    test::TempDir dir;
    auto plant = dir.Path() / "plant.txt";
    std::ofstream(plant) << "1 4700 direct\n2 2700 sideways\n";
    ChildProcess sim(TOKASIM_BIN, {"--plant", plant.string(), "--port-base", "28100"}, dir.Path());
    EXPECT_EQ(sim.Wait(5000ms), 2);
    std::string message = sim.Stderr();
    EXPECT_NE(message.find("plant.txt: line 2: reach must be 'direct' or 'gateway'"), std::string::npos)
        << message;
}

TEST(TokasimProcess, HeadlessEnginePollsTheSimulatedPlant) {
    test::TempDir dir;
    const int base = 28200;
    const int control = base + 60;
    auto plant = dir.Path() / "plant.txt";
    std::ofstream(plant) << "# two chambers\n1 4700 direct program=1\n2 2700 gateway\n";

    // tokasim writes the installation table that matches its plant.
    DataPaths paths(dir.Path() / "Kalvent", dir.Path() / "TOSMAN");
    ChildProcess writer(TOKASIM_BIN,
                        {"--plant", plant.string(), "--write-table", paths.SysParameterFile().string()},
                        dir.Path());
    ASSERT_EQ(writer.Wait(5000ms), 0) << writer.Stderr();
    ASSERT_EQ(std::filesystem::file_size(paths.SysParameterFile()), 144u);

    ChildProcess sim(TOKASIM_BIN,
                     {"--plant", plant.string(), "--port-base", std::to_string(base), "--time-scale", "600",
                      "--control", std::to_string(control), "--no-stdin"},
                     dir.Path());
    ChildProcess engine(
        KALVENT2_BIN,
        {"--headless", "--data-root", paths.Root().string(), "--lab-root", paths.LabRoot().string(),
         "--network", "127.0.48", "--bind", "127.0.0.1", "--port-base", std::to_string(base)},
        dir.Path());

    test::LoopbackClient client(base + 61);
    // The simulator is up once its control port answers.
    ASSERT_TRUE(test::WaitUntil([&] { return Control(client, control, "start 2 5") == "ok\n"; }, 5000ms));
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            return Field(Control(client, control, "status 1"), "answers") >= 20 &&
                   Field(Control(client, control, "status 2"), "answers") >= 20;
        },
        8000ms));
    EXPECT_NE(Control(client, control, "status 2").find("state=3 program=5"), std::string::npos);

    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(5000ms), 0) << engine.Stderr();
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(5000ms), 0) << sim.Stderr();
}

}  // namespace
}  // namespace kalvent
