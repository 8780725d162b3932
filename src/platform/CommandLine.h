#pragma once

#include <array>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/RuntimeSettings.h"

namespace kalvent {

// The runtime options every program shares (--data-root, --lab-root, --network, --bind,
// --port-base, --local-port-base), added to a program's parser. After parsing, Resolve() takes each value
// from the option, else from its environment variable, else the default, and checks it; a bad value is
// reported naming the option or the variable it came from.
class RuntimeOptions {
  public:
    explicit RuntimeOptions(CLI::App& app);
    bool Resolve(const EnvLookup& env, RuntimeSettings& out, std::string& error,
                 const RuntimeDefaults& defaults = {}) const;

  private:
    std::array<std::string, kRuntimeOptionCount> values_;
    std::array<CLI::Option*, kRuntimeOptionCount> options_{};
};

// Parses with the conventions of our programs: "--opt value" and "--opt=value" alike, --help on
// every command and subcommand (prints that command's help, exit code 0), a usage error printed
// as "<program>: <message>" with a pointer to --help (exit code 2). Returns the exit code when the
// program should end now, -1 when it should go on.
int ParseCommandLine(CLI::App& app, std::vector<std::string> args);
// The parse alone, for callers that report errors their own way: false with the parser's message.
// --help and the like count as errors here.
bool ParseArguments(CLI::App& app, std::vector<std::string> args, std::string& error);
// The program's arguments (without its name) in UTF-8; on Windows from the wide command line.
std::vector<std::string> Utf8Arguments(int argc, const char* const* argv);
int ParseCommandLine(CLI::App& app, int argc, const char* const* argv);

}  // namespace kalvent
