#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kalvent::test {

// A program started for an integration test, with its stdout and stderr going to files.
// Killed on destruction if it still runs.
class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& outputFolder) {
        static int serial = 0;
        const std::string stem =
            std::filesystem::path(program).filename().string() + "-" + std::to_string(++serial);
        outFile_ = outputFolder / (stem + ".out");
        errFile_ = outputFolder / (stem + ".err");
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            if (!std::freopen(outFile_.c_str(), "w", stdout) || !std::freopen(errFile_.c_str(), "w", stderr))
                _exit(126);
            ::execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    ~ChildProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int sig) const { ::kill(pid_, sig); }
    pid_t Pid() const { return pid_; }

    // Waits for the end; returns the exit code, 128 + signal for a signal, -1 on time-out.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        if (exited_)
            return code_;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return code_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    bool Running() {
        if (exited_)
            return false;
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }

    std::string Stdout() const { return Slurp(outFile_); }
    std::string Stderr() const { return Slurp(errFile_); }

  private:
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
    std::filesystem::path outFile_, errFile_;
};

// Polls until the condition holds or the time runs out.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

}  // namespace kalvent::test
