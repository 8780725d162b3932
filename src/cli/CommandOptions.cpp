/*
 * Builds the options that several commands share on the CLI11 parser. AddModelOption pairs each
 * model's name with its enum number and hands the pairs to Choices, whose validator rewrites the
 * typed name to that number during the parse. The names come from ModelOptionName alone, so help,
 * error text and accepted words agree.
 */
#include "cli/CommandOptions.h"

namespace kalvent::cli {

CLI::Validator Choices(std::vector<std::pair<std::string, int>> names) {
    std::string list;
    // The three models give "4700, 4700klima or 2700" for the error; shape below gives
    // "4700|4700klima|2700" for the help.
    for (std::size_t k = 0; k < names.size(); ++k)
        list += (k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + names[k].first;
    std::string shape;
    for (const auto& n : names)
        shape += (shape.empty() ? "" : "|") + n.first;
    // The name becomes the enum's number before the option stores it.
    return CLI::Validator(
        [names, list](std::string& value) -> std::string {
            // Only the typed text is lowered, so the names must be passed in lower case to be
            // found.
            const std::string lower = CLI::detail::to_lower(value);
            for (const auto& [name, number] : names) {
                if (lower == name) {
                    value = std::to_string(number);
                    return {};
                }
            }
            return "'" + value + "' is not one of " + list;
        },
        shape);
}

CLI::Option* AddModelOption(CLI::App& app, ModelFamily& model) {
    std::vector<std::pair<std::string, int>> names;
    for (ModelFamily m : {ModelFamily::Toka4700, ModelFamily::Toka4700Klima, ModelFamily::Toka2700})
        names.emplace_back(ModelOptionName(m), static_cast<int>(m));
    // transform keeps the rewritten text; check would leave the option with the name as typed.
    return app.add_option("--model", model, "controller model")->required()->transform(Choices(names));
}

CLI::Option* AddInstallationOption(CLI::App& app, int& installation) {
    return app.add_option("--installation", installation, "installation number")
        ->required()
        ->check(CLI::Range(1, 24));
}

const char* ModelOptionName(ModelFamily model) {
    switch (model) {
        case ModelFamily::Toka4700Klima:
            return "4700klima";
        case ModelFamily::Toka2700:
            return "2700";
        // Toka4700 lands here, as would a family without a case of its own.
        default:
            return "4700";
    }
}

}  // namespace kalvent::cli
