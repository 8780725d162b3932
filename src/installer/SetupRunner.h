#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "installer/SetupPlan.h"

namespace setup {

// Where the launcher works: the medium's root (the set-up programs' folder and working folder),
// the application's data root and the primary language code whose file is placed.
struct SetupSettings {
    QString medium;
    QString dataRoot;
    int languageCode = 9;
};

// The step about to run, for the window that shows the operator what goes on.
struct StepProgress {
    int index = 0;  // 0-based
    int count = 0;
    QString what;
};
using ProgressSink = std::function<void(const StepProgress&)>;

// Runs the steps of `choice` one after the other, each program started with a single blank as its
// argument list and waited for. A step that cannot run (program missing or not startable, language
// file missing or refused) is skipped and the next one runs. Returns the skipped steps, each with
// why, in their order.
QStringList RunSetupSteps(Choice choice, const SetupSettings& settings, const ProgressSink& progress);

// The message that tells the operator which steps were skipped.
QString SkippedMessage(const QStringList& skipped);

// The dialog's and the windows' caption.
QString SetupCaption();

}  // namespace setup
