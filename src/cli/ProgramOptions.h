#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DataPaths.h"

namespace kalvent::cli {

// The options of the program subcommands, parsed once.
struct ProgramOptions {
    std::optional<ModelFamily> model;
    std::optional<int> type;
    std::optional<int> program;
    int group = 0;
    bool fahrenheit = false;
    std::optional<int> installation;  // 1..24
    std::string out;
    std::vector<std::string> files;
};

// False with a message for an unknown option, a missing value or a value out of range.
bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& out, std::string& error);

}  // namespace kalvent::cli
