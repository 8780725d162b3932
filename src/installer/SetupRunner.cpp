/*
 * Carries out the plan from StepsFor() and gathers the reasons for steps that did not run. Each
 * step helper returns an empty string for success or a reason, and RunSetupSteps() puts the step's
 * title before that reason. A failure therefore never stops the loop.
 */
#include "installer/SetupRunner.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include "installer/LanguageChoice.h"
#include "installer/LanguageFileCopy.h"

namespace setup {

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Starts the program and waits for its end while the launcher's windows stay painted. Returns
// why it did not run, or an empty string.
QString RunProgram(const QString& medium, const QString& relative) {
    const QString path = QDir(medium).filePath(relative);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("not found");
    QProcess process;
    process.setProgram(path);
    process.setArguments({QStringLiteral(" ")});
    process.setWorkingDirectory(medium);
    // The set-up programs talk to the operator through their own windows, not through pipes.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    QEventLoop loop;
    // Connected before the start, so that an end seen while the loop runs always quits it.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1))
        return QStringLiteral("cannot be started: ") + process.errorString();
    // A very short program may already have ended inside waitForStarted(); its signal would then
    // be spent, and exec() would wait for it forever.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // An application-wide quit ends every event loop; the next step must still wait for this one.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    // Once started, a program counts as run; its exit code is not looked at.
    return {};
}

QString LanguageSource(const SetupSettings& settings) {
    // Code 12 gives Language/French/Language.txt below the data root; an unlisted code gives the
    // English file.
    return QDir(settings.dataRoot)
        .filePath(QStringLiteral("Language/") + LanguageFolder(settings.languageCode) +
                  QStringLiteral("/Language.txt"));
}

QString StepTitle(const SetupStep& step, const SetupSettings& settings) {
    if (step.kind == SetupStep::Kind::Program)
        return Native(step.program);
    return QStringLiteral("Language file ") + Native(LanguageSource(settings));
}

}  // namespace

QStringList RunSetupSteps(Choice choice, const SetupSettings& settings, const ProgressSink& progress) {
    const auto steps = StepsFor(choice);
    QStringList skipped;
    const int count = static_cast<int>(steps.size());
    for (int i = 0; i < count; ++i) {
        const SetupStep& step = steps[static_cast<std::size_t>(i)];
        const QString title = StepTitle(step, settings);
        // An empty sink is allowed. The call comes before the step, so the title is up while the
        // program runs.
        if (progress)
            progress({i, count, title});
        QString why;
        if (step.kind == SetupStep::Kind::Program) {
            why = RunProgram(settings.medium, step.program);
        } else {
            // The Language folder is the permitted root, not the whole data root, so a link
            // leading elsewhere in the data root is refused too.
            const QDir root(settings.dataRoot);
            why = CopyLanguageFile(root.filePath(QStringLiteral("Language")), LanguageSource(settings),
                                   root.filePath(QStringLiteral("Language.txt")));
        }
        if (!why.isEmpty())
            skipped << title + QStringLiteral(": ") + why;
    }
    return skipped;
}

QString SkippedMessage(const QStringList& skipped) {
    return QStringLiteral("These installation steps were skipped:\n\n") + skipped.join(QLatin1Char('\n'));
}

QString SetupCaption() {
    return QStringLiteral("Installation Kalvent2");
}

}  // namespace setup
