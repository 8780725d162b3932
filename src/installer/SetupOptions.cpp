/*
 * Turns the command line into settings in two stages. ParseSetupOptions() stores just what was
 * given, leaving the other optionals as they were, and ResolveSettings() later fills the gaps with
 * detected values. Parsing neither prints nor exits: the outcome and the error text go back to the
 * caller.
 */
#include "installer/SetupOptions.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace setup {

namespace {

// "12" or "0xc": a primary language code fits in the low byte of a language identifier.
std::optional<int> LanguageCode(const QString& text) {
    // "0x1f" has its prefix cut and is read as 31, and "12" is read in base 10. A bare "0x" leaves
    // no digits and fails, as do "256" and "-1" by the range test.
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const int code = hex ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    if (!ok || code < 0 || code > 0xff)
        return std::nullopt;
    return code;
}

QString Absolute(const QString& folder) {
    // A relative folder is resolved against the current directory at the time of the call; it need
    // not exist.
    return QFileInfo(folder).absoluteFilePath();
}

}  // namespace

ParseOutcome ParseSetupOptions(const QStringList& arguments, SetupOptions& options, QString& error) {
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption medium(QStringLiteral("medium"), {}, QStringLiteral("DIR"));
    const QCommandLineOption dataRoot(QStringLiteral("data-root"), {}, QStringLiteral("DIR"));
    const QCommandLineOption language(QStringLiteral("language"), {}, QStringLiteral("CODE"));
    parser.addOptions({help, medium, dataRoot, language});
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return ParseOutcome::Error;
    }
    // Help wins over stray arguments, but not over an unknown option, which has already failed in
    // parse().
    if (parser.isSet(help))
        return ParseOutcome::Help;
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return ParseOutcome::Error;
    }
    // An empty value would still count as given, so value_or() in ResolveSettings() would not fall
    // back to the default folder.
    for (const auto* folder : {&medium, &dataRoot}) {
        if (parser.isSet(*folder) && parser.value(*folder).isEmpty()) {
            error = QStringLiteral("--") + folder->names().first() +
                    QStringLiteral(": the folder must not be empty");
            return ParseOutcome::Error;
        }
    }
    if (parser.isSet(medium))
        options.medium = parser.value(medium);
    if (parser.isSet(dataRoot))
        options.dataRoot = parser.value(dataRoot);
    if (parser.isSet(language)) {
        // A refused code leaves this optional empty, while the folders above are already stored;
        // after Error the options may be partly filled.
        options.languageCode = LanguageCode(parser.value(language));
        if (!options.languageCode) {
            error = QStringLiteral("--language: not a language code 0..255: ") + parser.value(language);
            return ParseOutcome::Error;
        }
    }
    return ParseOutcome::Run;
}

QString SetupHelpText() {
    return QStringLiteral(
        "Usage: kalvent2-setup [--medium DIR] [--data-root DIR] [--language CODE]\n"
        "\n"
        "Shows the installation dialog and, on a choice to install, runs the medium's set-up\n"
        "programs one after the other, each waited for: Std/Setup.exe (or Sql/Setup.exe with the\n"
        "database program), then places <data root>/Language/<language>/Language.txt as\n"
        "<data root>/Language.txt, then Common/Setup1.exe and Common/Setup2.exe. Steps that cannot\n"
        "run are skipped and listed at the end.\n"
        "\n"
        "  --medium DIR      the installation medium's root (default: the launcher's own folder)\n"
        "  --data-root DIR   the application's data root (default: C:\\Kalvent on Windows,\n"
        "                    $HOME/Kalvent elsewhere)\n"
        "  --language CODE   the primary language code instead of the system's, decimal or 0x hex\n"
        "                    (7 German, 9 English, 12 French, 19 Dutch, 25 Russian, 31 Turkish;\n"
        "                    any other code places the English file)\n"
        "  -h, --help        this text\n");
}

SetupSettings ResolveSettings(const SetupOptions& options, const QString& launcherFolder,
                              const QString& defaultDataRoot, int detectedLanguage) {
    SetupSettings settings;
    settings.medium = Absolute(options.medium.value_or(launcherFolder));
    settings.dataRoot = Absolute(options.dataRoot.value_or(defaultDataRoot));
    // Presence decides, not the value: a given code of 0 is kept and does not bring back the
    // detected language.
    settings.languageCode = options.languageCode.value_or(detectedLanguage);
    return settings;
}

}  // namespace setup
