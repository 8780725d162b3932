#pragma once

#include <string>
#include <vector>

#include "cli/CommandOptions.h"
#include "platform/RuntimeSettings.h"

namespace kalvent::cli {

// Each command registers itself, its subcommands and their options on kalventctl's parser.
// Exit codes: 0 success, 1 failure, 2 usage error.
Command AddProgramCommand(CLI::App& app);

// Commands still parsing their own arguments: they get the arguments after their name.
int ProtocolCommand(const std::vector<std::string>& args, const RuntimeSettings& settings);
int ParamsCommand(const std::vector<std::string>& args, const RuntimeSettings& settings);
std::string ProtocolUsage();
std::string ParamsUsage();

}  // namespace kalvent::cli
