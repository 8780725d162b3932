#pragma once

#include <string>
#include <vector>

#include "platform/RuntimeSettings.h"

namespace kalvent::cli {

// Each command gets the arguments after its name and the runtime settings; returns the exit
// code (0 success, 1 failure, 2 usage error).
int ProtocolCommand(const std::vector<std::string>& args, const RuntimeSettings& settings);
int ProgramCommand(const std::vector<std::string>& args, const RuntimeSettings& settings);
int ParamsCommand(const std::vector<std::string>& args, const RuntimeSettings& settings);
int TextsCommand(const std::vector<std::string>& args);

// Usage lines of each command for --help.
std::string ProtocolUsage();
std::string ProgramUsage();
std::string ParamsUsage();
std::string TextsUsage();

}  // namespace kalvent::cli
