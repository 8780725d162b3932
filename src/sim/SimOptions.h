#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/SimPlant.h"

namespace kalvent {

// The command line of tokasim.
struct SimOptions {
    SimConfig plant;
    std::optional<int> controlPort;  // UDP text port on 127.0.0.1
    bool readStdin = true;           // command lines from standard input as well
    std::string writeTable;          // SysParameter.dat to write for the plant, then exit
    bool help = false;
};

// "--opt value" and "--opt=value" both work; a plant description error names the file and line.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);
std::string SimUsage();

}  // namespace kalvent
