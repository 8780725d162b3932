#include "cli/CommandOptions.h"

namespace kalvent::cli {

CLI::Option* AddModelOption(CLI::App& app, ModelFamily& model) {
    // The model's name becomes the enum's number before the option stores it.
    CLI::Validator names(
        [](std::string& value) -> std::string {
            std::string lower = CLI::detail::to_lower(value);
            for (ModelFamily m : {ModelFamily::Toka4700, ModelFamily::Toka4700Klima, ModelFamily::Toka2700}) {
                if (lower == ModelOptionName(m)) {
                    value = std::to_string(static_cast<int>(m));
                    return {};
                }
            }
            return "'" + value + "' is no model; use 4700, 4700klima or 2700";
        },
        "4700|4700klima|2700");
    return app.add_option("--model", model, "controller model")->required()->transform(names);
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
        default:
            return "4700";
    }
}

}  // namespace kalvent::cli
