#pragma once

#include <QString>
#include <vector>

namespace setup {

// What the operator chose in the dialog; the values are the dialog's choice codes.
enum class Choice { Leave = 10000, Install = 10001, InstallWithDatabase = 10002 };

// One step after the dialog: a set-up program of the medium, or placing the language file.
struct SetupStep {
    enum class Kind { Program, LanguageFile };
    Kind kind;
    QString program;  // relative to the medium root, '/' separated; empty for the language file
};

// The steps of a choice in their order; none for leaving. The language file comes after the first
// program because that program may be the one that creates the data root.
std::vector<SetupStep> StepsFor(Choice choice);

}  // namespace setup
