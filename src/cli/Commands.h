#pragma once

#include <string>
#include <vector>

#include "cli/CommandOptions.h"

namespace kalvent::cli {

// Each command registers itself, its subcommands and their options on kalventctl's parser.
// Exit codes of the runners: 0 success, 1 failure, 2 usage error.
Command AddProtocolCommand(CLI::App& app);
Command AddProgramCommand(CLI::App& app);
Command AddParamsCommand(CLI::App& app);
Command AddTextsCommand(CLI::App& app);
Command AddReportCommand(CLI::App& app);
Command AddJournalCommand(CLI::App& app);
Command AddDbCommand(CLI::App& app);
Command AddPassCodesCommand(CLI::App& app);

// A relay row such as "--X-----X-" reads like an option: it is moved behind a "--", where the
// parser takes it as the value it is.
void ProtectRelayRows(std::vector<std::string>& args);

}  // namespace kalvent::cli
