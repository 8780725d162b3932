#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "installer/SetupRunner.h"

namespace setup {

// The command line's settings; what is not given is detected when the launcher starts.
struct SetupOptions {
    std::optional<QString> medium;
    std::optional<QString> dataRoot;
    std::optional<int> languageCode;
};

enum class ParseOutcome { Run, Help, Error };

// Reads the options after the program name (`arguments` includes it). On Error, `error` says why.
ParseOutcome ParseSetupOptions(const QStringList& arguments, SetupOptions& options, QString& error);

QString SetupHelpText();

// The settings to run with: the options where given, else the launcher's own folder, the default
// data root and the detected language; folders made absolute.
SetupSettings ResolveSettings(const SetupOptions& options, const QString& launcherFolder,
                              const QString& defaultDataRoot, int detectedLanguage);

}  // namespace setup
