#include "platform/CommandLine.h"

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace kalvent {

namespace {

struct OptionInfo {
    const char* name;
    const char* variable;
    const char* text;
};
#ifdef _WIN32
#define KALVENT_ROOT_DEFAULT(leaf) "C:\\" leaf
#else
#define KALVENT_ROOT_DEFAULT(leaf) "$HOME/" leaf
#endif
constexpr OptionInfo kOptions[] = {
    {"--data-root", "KALVENT_DATA_ROOT", "data folder (default " KALVENT_ROOT_DEFAULT("Kalvent") ")"},
    {"--lab-root", "KALVENT_LAB_ROOT",
     "laboratory program folder (default " KALVENT_ROOT_DEFAULT("TOSMAN") ")"},
    {"--network", "KALVENT_NETWORK", "controller network prefix A.B.C (default 192.168.48)"},
    {"--bind", "KALVENT_BIND", "local address of the channel sockets (default 0.0.0.0)"},
    {"--port-base", "KALVENT_PORT_BASE", "UDP port of installation 1 (default 65000)"},
    {"--local-port-base", "KALVENT_LOCAL_PORT_BASE",
     "this PC's UDP port for installation 1 (default: the --port-base value)"},
};
static_assert(std::size(kOptions) == kRuntimeOptionCount);

// The parser reads "/name" as an option on Windows unless told otherwise, so a path such as
// "/Kalvent/LOGS/E1_x.XLS" went missing as an unknown option. Our programs take options only as
// "-x" and "--name", on every system, on every command.
void OnlyDashOptions(CLI::App& app) {
    app.allow_windows_style_options(false);
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        OnlyDashOptions(*sub);
}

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
    OnlyDashOptions(app);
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
    OnlyDashOptions(app);
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    return true;
}

std::vector<std::string> Utf8Arguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
#ifdef _WIN32
    // argv holds the arguments in the ANSI code page, which loses what it cannot spell (a folder
    // named with characters of another script); the wide command line has them all.
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int k = 1; k < count; ++k) {
            const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, nullptr, 0, nullptr, nullptr);
            std::string arg(n > 0 ? static_cast<std::size_t>(n) : 1u, '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, arg.data(), n, nullptr, nullptr);
            arg.resize(arg.size() - 1);
            args.push_back(std::move(arg));
        }
        ::LocalFree(wide);
        return args;
    }
#endif
    for (int k = 1; k < argc; ++k)
        args.emplace_back(argv[k]);
    return args;
}

int ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    return ParseCommandLine(app, Utf8Arguments(argc, argv));
}

}  // namespace kalvent
