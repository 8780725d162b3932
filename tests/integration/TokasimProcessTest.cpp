// The programs as an operator starts them: tokasim as a process, driven over its control port,
// and kalvent2 --headless polling it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/DataPaths.h"
#include "support/ChildProcess.h"
#include "support/HeadlessSimProcesses.h"
#include "support/LoopbackClient.h"
#include "support/SimEnginePlant.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

// Reads a number from a status line. The blank before the key keeps it from matching the tail of a
// longer key, and the + 2 skips that blank and the equals sign. A missing field counts as 0, so a
// caller waiting for a minimum simply keeps polling.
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
    test::HeadlessSimProcesses p(dir.Path(), "# two chambers\n1 4700 direct program=1\n2 2700 gateway\n",
                                 28200);
    std::string errors;
    // The table has to be written before the processes are started below.
    ASSERT_EQ(p.WriteTable(errors), 0) << errors;
    ASSERT_EQ(std::filesystem::file_size(p.paths.SysParameterFile()), 144u);

    p.Start("600");
    // The simulator is up once its control port answers.
    ASSERT_TRUE(test::WaitUntil([&] { return p.Control("start 2 5") == "ok\n"; }, 5000ms));
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            return Field(p.Control("status 1"), "answers") >= 20 &&
                   Field(p.Control("status 2"), "answers") >= 20;
        },
        8000ms));
    // Program 5 is the one started on installation 2 by the control command above.
    EXPECT_NE(p.Control("status 2").find("state=3 program=5"), std::string::npos);

    // The engine ends first, while the simulator it polls is still running. Exit code 0 shows an
    // orderly end: a child killed by SIGTERM would give 128 + 15 = 143.
    p.engine->Signal(SIGTERM);
    EXPECT_EQ(p.engine->Wait(5000ms), 0) << p.engine->Stderr();
    p.sim->Signal(SIGTERM);
    EXPECT_EQ(p.sim->Wait(5000ms), 0) << p.sim->Stderr();
}

}  // namespace
}  // namespace kalvent
