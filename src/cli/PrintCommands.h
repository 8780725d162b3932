#pragma once

#include <filesystem>
#include <string>

#include "cli/CommandOptions.h"
#include "cli/ProgramOptions.h"
#include "plant/Context.h"
#include "reports/BatchFigures.h"

namespace kalvent::cli {

// A protocol named on the command line: a bare name such as E3_121226_101500.XLS that is not in
// the working folder is looked up in the installation's protocol folder below the data root.
std::filesystem::path ResolveProtocol(const std::string& arg, const RuntimeSettings& settings);

// The print commands render PDF files and exist only in builds with Qt (KALVENT_HAVE_PRINT).
// "protocol print", registered below the protocol command.
Command AddProtocolPrint(CLI::App& protocol);
// "program print": the options go into the program command's options; run it with the
// command's context.
CLI::App* AddProgramPrint(CLI::App& program, ProgramOptions& options);
int RunProgramPrint(Context& ctx, const ProgramOptions& options);
// The batch report of "report --pdf" as a one-page PDF; the exit code.
int WriteReportPdf(Context& ctx, const std::filesystem::path& protocol, const std::string& pdf,
                   const BatchData& batch, const BatchFigures& figures, bool fahrenheit);

}  // namespace kalvent::cli
