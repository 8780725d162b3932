// kalventctl: the service command line (program files, protocols, parameter sets, transfers).
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "platform/CommandLine.h"

int main(int argc, char** argv) {
    using namespace kalvent;
    CLI::App app{
        "The service command line of Kalvent2: protocols, program files, parameter sets and transfers.",
        "kalventctl"};
    app.require_subcommand(1);
    // The plant settings may also follow the command's name.
    app.fallthrough();
    RuntimeOptions runtime(app);

    // Each call hangs its subcommand on the app, so the list has to be built before the parse.
    const std::vector<cli::Command> commands{cli::AddProtocolCommand(app), cli::AddProgramCommand(app),
                                             cli::AddParamsCommand(app),   cli::AddTextsCommand(app),
                                             cli::AddReportCommand(app),   cli::AddJournalCommand(app),
                                             cli::AddDbCommand(app),       cli::AddPassCodesCommand(app)};

    std::vector<std::string> args = Utf8Arguments(argc, argv);
    // Works on the argument list itself and so must run before the parser sees it.
    cli::ProtectRelayRows(args);
    // A code of 0 or more ends the program here; a negative one means that a command is to run.
    if (int code = ParseCommandLine(app, args); code >= 0)
        return code;
    RuntimeSettings settings;
    std::string error;
    if (!runtime.Resolve(ProcessEnvironment(), settings, error)) {
        cli::Err("kalventctl: %s\n", error);
        return 2;
    }
    // Only the top-level commands stand in the list: "texts export" marks texts as parsed, and the
    // run function of texts does the export.
    for (const cli::Command& c : commands) {
        if (c.app->parsed())
            return c.run(settings);
    }
    return 2;
}
