// kalvent2 --headless brings the link up for the configured installations and ends promptly.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/InstallationTable.h"
#include "support/FakeController.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

using namespace std::chrono_literals;

TEST(HeadlessLink, PollsTheConfiguredControllerAndStopsOnSigterm) {
    test::TempDir dir;
    const auto root = dir.Path() / "Kalvent";
    std::filesystem::create_directories(root / "CFG");
    InstallationTable table;
    table.SetEntry(0, DeriveEntry({1, 0, 0, kEthernetDirect, 0, 0}, 0));
    const auto block = table.ToBlock();
    {
        std::ofstream out(root / "CFG" / "SysParameter.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    }
    test::FakeController controller("127.0.48.101", 24700);

    // Built before the fork, so that the child has only execl and _exit left to call and need not
    // allocate memory.
    const std::string rootArg = root.string();
    const std::string labArg = (dir.Path() / "TOSMAN").string();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(KALVENT2_BIN, KALVENT2_BIN, "--headless", "--data-root", rootArg.c_str(), "--lab-root",
              labArg.c_str(), "--network", "127.0.48", "--bind", "127.0.0.1", "--port-base", "24700",
              static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit keeps the child from running the test program's own
        // exit handlers.
        _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + 4s;
    while (controller.RequestCount() < 10 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_GE(controller.RequestCount(), 10u);
    if (!controller.Requests().empty()) {
        EXPECT_EQ(controller.Requests().front().address, 101);
    }

    const auto stopAt = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() - stopAt < 5s) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_LE(std::chrono::steady_clock::now() - stopAt, 1500ms);
    // If the loop has already reaped the child, this call returns -1 and the branch is skipped. A
    // 0 means it still runs, so it is killed and reaped before the test fails.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "kalvent2 did not end after SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kalvent
