// kalvent2-setup: the installer launcher started from the installation medium.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "installer/LanguageChoice.h"
#include "installer/SetupDialog.h"
#include "installer/SetupOptions.h"
#include "installer/SetupProgressWindow.h"
#include "installer/SystemFacts.h"

using namespace setup;

// Parses the options, asks for a choice, runs the steps behind it and reports what was skipped.
// The exit code is 2 only for options that do not parse; help, leaving the dialog and a run with
// skipped steps all end with 0.
int main(int argc, char** argv) {
    // Options first, so --help and a wrong option need no screen.
    QStringList arguments;
    for (const std::string& a : Arguments(argc, argv))
        arguments << QString::fromStdString(a);
    SetupOptions options;
    QString error;
    switch (ParseSetupOptions(arguments, options, error)) {
        case ParseOutcome::Help:
            std::fputs(SetupHelpText().toLocal8Bit().constData(), stdout);
            return 0;
        case ParseOutcome::Error:
            std::fprintf(stderr, "kalvent2-setup: %s\n(kalvent2-setup --help lists the options)\n",
                         error.toLocal8Bit().constData());
            return 2;
        case ParseOutcome::Run:
            break;
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kalvent2 Fa. Dolmetzer"));
    QCoreApplication::setApplicationName(QStringLiteral("kalvent2-setup"));
    // The steps wait in event loops of their own; closing a window must not end them.
    app.setQuitOnLastWindowClosed(false);

    // Has to come after the QApplication: applicationDirPath() needs an application object to
    // work.
    const SetupSettings settings =
        ResolveSettings(options, QCoreApplication::applicationDirPath(),
                        QString::fromStdString(DefaultDataRoot()), UiLanguageCode());
    SetupDialog dialog(QString::fromStdString(VersionText()), LanguageLabel(settings.languageCode));
    dialog.exec();
    if (dialog.choice() == Choice::Leave)
        return 0;

    SetupProgressWindow window;
    // The window is captured by reference and filled through Show() as the steps report. The list
    // that comes back is empty when no step was skipped.
    const QStringList skipped =
        RunSetupSteps(dialog.choice(), settings, [&window](const StepProgress& step) { window.Show(step); });
    window.hide();
    // Skipped steps are a warning and not a failure: the message goes to stderr as well as to a
    // box, and the exit code stays 0.
    if (!skipped.isEmpty()) {
        const QString message = SkippedMessage(skipped);
        std::fprintf(stderr, "kalvent2-setup: %s\n", message.toLocal8Bit().constData());
        QMessageBox::warning(nullptr, SetupCaption(), message);
    }
    return 0;
}
