#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace kalvent::test {

// Another local user of the plant PC: `nobody` (uid and gid 65534, no other groups), who has an
// account on the machine but no business with the plant's files. Only root may act as another
// user, so the tests that need one skip elsewhere; CI runs them as root.
constexpr int kOtherUserId = 65534;
constexpr const char* kSetpriv = "/usr/bin/setpriv";

inline bool CanActAsOtherUser() {
    return ::geteuid() == 0 && ::access(kSetpriv, X_OK) == 0;
}

#define KALVENT_NEEDS_OTHER_USER()                                                                 \
    do {                                                                                           \
        if (!::kalvent::test::CanActAsOtherUser())                                                 \
            GTEST_SKIP() << "acting as another user needs root and " << ::kalvent::test::kSetpriv; \
    } while (false)

// The program and arguments that run `command` as the other user (for ChildProcess).
inline std::vector<std::string> AsOtherUser(const std::vector<std::string>& command) {
    const std::string id = std::to_string(kOtherUserId);
    std::vector<std::string> args{"--reuid=" + id, "--regid=" + id, "--clear-groups", "--"};
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

// Runs a shell command line as the other user; its standard output and error in `out`.
inline CommandOutput RunAsOtherUser(const std::string& shellCommand) {
    std::string line = kSetpriv;
    for (const std::string& arg : AsOtherUser({"/bin/sh", "-c", shellCommand}))
        line += " " + Quoted(arg);
    return RunCommand(line + " 2>&1");
}

}  // namespace kalvent::test
