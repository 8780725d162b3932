// tokasim driven through its standard input, as a technician types into its console or a script
// pipes into it: a command line is answered on stdout once it is complete, and the end of the
// input leaves the plant running until the program is ended.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestPorts.h"

namespace kalvent {
namespace {

using namespace std::chrono_literals;

TEST(TokasimInput, LinesAreAnsweredWhenCompleteAndTheEndOfInputKeepsThePlantRunning) {
    test::TempDir dir;
    test::ChildProcess sim(TOKASIM_BIN,
                           {"--controller=1,4700,direct", "--network", "127.0.48", "--port-base",
                            std::to_string(test::TestPort(41400))},
                           dir.Path(), test::ChildInput::Pipe);
    auto answered = [&](const std::string& text) {
        return test::WaitUntil([&] { return sim.Stdout().find(text) != std::string::npos; }, 5000ms);
    };
    ASSERT_TRUE(sim.WriteInput("start 1 5\n"));
    ASSERT_TRUE(answered("ok\n")) << sim.Stderr();
    // One line in two pieces, ended as a Windows console ends it: nothing runs before its end.
    ASSERT_TRUE(sim.WriteInput("stat"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(sim.WriteInput("us 1\r\n"));
    EXPECT_TRUE(answered("ok installation=1 state=3 program=5 ")) << sim.Stdout();
    ASSERT_TRUE(sim.WriteInput("\nstart 9 1\n"));
    EXPECT_TRUE(answered("error: installation 9 is not in the plant\n")) << sim.Stdout();
    EXPECT_EQ(sim.Stdout().find("unknown or incomplete"), std::string::npos) << sim.Stdout();

    sim.CloseInput();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(sim.Running()) << sim.Stderr();
    // Windows has no signal to send: its Ctrl-C reaches a program only through a console shared
    // with it, which a test program under Wine does not have (the Windows stage's script checks
    // the orderly end on Ctrl-C of the headless engine).
#ifndef _WIN32
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(5000ms), 0) << sim.Stderr();
#endif
}

}  // namespace
}  // namespace kalvent
