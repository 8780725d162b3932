#include "platform/CommandLine.h"

#include <algorithm>
#include <cstdio>

namespace kalvent {

namespace {

struct OptionInfo {
    const char* name;
    const char* variable;
    const char* text;
};
constexpr OptionInfo kOptions[] = {
    {"--data-root", "KALVENT_DATA_ROOT", "data folder (default $HOME/Kalvent)"},
    {"--lab-root", "KALVENT_LAB_ROOT", "laboratory program folder (default $HOME/TOSMAN)"},
    {"--network", "KALVENT_NETWORK", "controller network prefix A.B.C (default 192.168.48)"},
    {"--bind", "KALVENT_BIND", "local address of the channel sockets (default 0.0.0.0)"},
    {"--port-base", "KALVENT_PORT_BASE", "UDP port of installation 1 (default 65000)"},
};
static_assert(std::size(kOptions) == kRuntimeOptionCount);

}  // namespace

RuntimeOptions::RuntimeOptions(CLI::App& app) {
    for (std::size_t k = 0; k < std::size(kOptions); ++k) {
        // The environment is read in Resolve, through the lookup the caller passes, so that the
        // message can name the variable a bad value came from.
        options_[k] = app.add_option(kOptions[k].name, values_[k],
                                     std::string(kOptions[k].text) + "; environment " + kOptions[k].variable)
                          ->group("Plant settings");
    }
}

bool RuntimeOptions::Resolve(const EnvLookup& env, RuntimeSettings& out, std::string& error,
                             const RuntimeDefaults& defaults) const {
    RuntimeValues given;
    for (std::size_t k = 0; k < std::size(kOptions); ++k) {
        if (options_[k]->count() > 0) {
            given[k] = RuntimeValue{values_[k], kOptions[k].name};
        } else if (auto v = env(kOptions[k].variable)) {
            given[k] = RuntimeValue{*v, kOptions[k].variable};
        }
    }
    return CheckRuntimeSettings(given, env, out, error, defaults);
}

int ParseCommandLine(CLI::App& app, std::vector<std::string> args) {
    std::reverse(args.begin(), args.end());  // the parser takes them from the back
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s: %s\nRun with --help for more information.\n", app.get_name().c_str(),
                     e.what());
        return 2;
    }
    return -1;
}

bool ParseArguments(CLI::App& app, std::vector<std::string> args, std::string& error) {
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    return true;
}

int ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int k = 1; k < argc; ++k)
        args.emplace_back(argv[k]);
    return ParseCommandLine(app, std::move(args));
}

}  // namespace kalvent
