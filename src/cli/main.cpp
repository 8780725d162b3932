// kalventctl: the service command line (program files, protocols, parameter sets, transfers).
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace {

void PrintHelp() {
    std::printf(
        "Usage: kalventctl [options] COMMAND ...\n\nCommands:\n%s%s%s%s\nOptions:\n%s"
        "  --help            show this text\n",
        kalvent::cli::ProtocolUsage().c_str(), kalvent::cli::ProgramUsage().c_str(),
        kalvent::cli::ParamsUsage().c_str(), kalvent::cli::TextsUsage().c_str(),
        kalvent::RuntimeOptionsHelp().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalvent;
    std::vector<std::string> args(argv + 1, argv + argc);
    RuntimeSettings settings;
    std::string error;
    if (!ParseRuntimeSettings(args, ProcessEnvironment(), settings, error)) {
        std::fprintf(stderr, "kalventctl: %s\n", error.c_str());
        return 2;
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp();
        return args.empty() ? 2 : 0;
    }
    std::string command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "protocol")
        return cli::ProtocolCommand(rest, settings);
    if (command == "program")
        return cli::ProgramCommand(rest, settings);
    if (command == "params")
        return cli::ParamsCommand(rest, settings);
    if (command == "texts")
        return cli::TextsCommand(rest);
    std::fprintf(stderr, "kalventctl: unknown command '%s' (see --help)\n", command.c_str());
    return 2;
}
