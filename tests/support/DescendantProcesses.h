#pragma once

// Linux only: reads /proc.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kalvent::test {

// Programs that start helpers of their own (a message bus starting the services it activates)
// may leave them behind when they end. This process adopts such orphans, so that every process
// a test started, directly or not, stays below it and is ended by its process id.
inline bool AdoptOrphans() {
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

// The processes below `root` (children, their children, ...), read from /proc.
inline std::vector<pid_t> DescendantPids(pid_t root = ::getpid()) {
    std::multimap<pid_t, pid_t> children;  // parent -> child
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (command) state ppid ...": the command may hold blanks and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent)
            children.emplace(parent, static_cast<pid_t>(std::stol(name)));
    }
    std::vector<pid_t> found;
    std::vector<pid_t> open{root};
    while (!open.empty()) {
        const pid_t parent = open.back();
        open.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            found.push_back(it->second);
            open.push_back(it->second);
        }
    }
    return found;
}

// Ends every process still below this one: SIGTERM, SIGKILL for those still there after the
// grace time; reaps those that are this process's children. Call once the ChildProcess objects
// are gone, which reap their own.
inline void EndDescendants(std::chrono::milliseconds grace = std::chrono::seconds(3)) {
    const auto reap = [] {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    };
    reap();
    for (int sig : {SIGTERM, SIGKILL}) {
        for (pid_t pid : DescendantPids())
            ::kill(pid, sig);
        const auto deadline = std::chrono::steady_clock::now() + grace;
        while (!DescendantPids().empty() && std::chrono::steady_clock::now() < deadline) {
            reap();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

}  // namespace kalvent::test
