// kalventctl: the service command line (program files, protocols, parameter sets, transfers).
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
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

    std::vector<cli::Command> commands;
    commands.push_back(cli::AddProgramCommand(app));
    for (auto [name, text, run] :
         {std::tuple{"protocol", "batch protocols", &cli::ProtocolCommand},
          std::tuple{"params", "parameter sets of the installations", &cli::ParamsCommand}}) {
        CLI::App* sub = app.add_subcommand(name, text)->prefix_command();
        commands.push_back(
            {sub, [sub, run](const RuntimeSettings& settings) { return run(sub->remaining(), settings); }});
    }

    if (int code = ParseCommandLine(app, argc, argv); code >= 0)
        return code;
    RuntimeSettings settings;
    std::string error;
    if (!runtime.Resolve(ProcessEnvironment(), settings, error)) {
        std::fprintf(stderr, "kalventctl: %s\n", error.c_str());
        return 2;
    }
    for (const cli::Command& c : commands) {
        if (c.app->parsed())
            return c.run(settings);
    }
    return 2;
}
