#pragma once

// Pieces shared by the benchmarks that run a full simulated plant against a kalvent2 process.

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "sim/ControllerDef.h"

namespace kalvent::bench {

// User + system CPU seconds of a process (all its threads) from /proc; -1 when unreadable.
inline double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14)
            utime = std::stoull(field);
        if (k == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The benchmark plant mixes the three models in turn.
inline SimModel ModelOf(int installation) {
    switch (installation % 3) {
        case 0:
            return SimModel::Toka2700;
        case 1:
            return SimModel::Toka4700;
        default:
            return SimModel::Toka4700Klima;
    }
}

}  // namespace kalvent::bench
