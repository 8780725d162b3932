#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/ModelFamily.h"
#include "platform/RuntimeSettings.h"

namespace kalvent::cli {

// Runs the subcommand that was parsed, with the plant settings resolved after the parse; returns
// the exit code.
using CommandRunner = std::function<int(const RuntimeSettings&)>;

// A command of kalventctl as registered on the parser: run it when `app` was parsed.
struct Command {
    CLI::App* app;
    CommandRunner run;
};

// Options that several commands share, so that their ranges, choices and wording are the same
// everywhere.
// A closed set of names, taken in any letter case, stored as the number of its enum value.
CLI::Validator Choices(std::vector<std::pair<std::string, int>> names);
CLI::Option* AddModelOption(CLI::App& app, ModelFamily& model);
CLI::Option* AddInstallationOption(CLI::App& app, int& installation);
const char* ModelOptionName(ModelFamily model);

}  // namespace kalvent::cli
