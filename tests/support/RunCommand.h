#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kalvent::test {

struct CommandOutput {
    int code = -1;  // exit code; -1 when it did not exit normally
    std::string out;
};

// Runs a shell command line and collects its standard output.
inline CommandOutput RunCommand(const std::string& command) {
    CommandOutput r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        r.out.append(buf, n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace kalvent::test
