#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kalvent::test {

// A program started by a test or benchmark; killed if the test forgets to end it.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // stdin reads /dev/null; stderr goes to `stderrFile` when given.
    bool Start(const std::vector<std::string>& args, std::string& error, const std::string& stderrFile = {}) {
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!stderrFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        }
        int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = -1;
            error = "cannot start " + args[0] + ": " + std::strerror(rc);
            return false;
        }
        return true;
    }

    pid_t Pid() const { return pid_; }

    // Waits up to timeoutMs for the end; the exit code, or -1 when it did not end (or by a signal).
    int Wait(int timeoutMs, rusage* usage = nullptr) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (pid_ > 0) {
            int status = 0;
            rusage ru{};
            pid_t done = ::wait4(pid_, &status, WNOHANG, &ru);
            if (done == pid_) {
                pid_ = -1;
                if (usage != nullptr)
                    *usage = ru;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() >= until)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // SIGTERM, then the exit code as Wait() gives it.
    int Terminate(int timeoutMs = 5000, rusage* usage = nullptr) {
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
        return Wait(timeoutMs, usage);
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace kalvent::test
