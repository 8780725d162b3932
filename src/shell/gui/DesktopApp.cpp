#include "shell/gui/DesktopApp.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "core/TextCodec.h"
#include "gui/GuiLinkEvents.h"
#include "gui/GuiOperator.h"
#include "gui/QtTranslations.h"
#include "plant/JournalOperator.h"
#include "plant/JournalSetup.h"
#include "platform/ProcessPriority.h"
#include "protocols/gui/ProtocolPage.h"
#include "shell/gui/EventLoopProbe.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/PageSheet.h"
#include "shell/gui/PageTour.h"
#include "shell/gui/TerminationWatch.h"

namespace kalvent {

int ShowAlreadyRunning(int& argc, char** argv) {
    QApplication app(argc, argv);
    // A termination signal closes the note as well: the process never waits for a click to end.
    TerminationWatch watch(TerminationFlag());
    GuiOperator op;
    op.ShowMessage(u"A C H T U N G", U16("Das Programm kann nicht mehrfach gestartet werden!"),
                   MessageIcon::Warning);
    return 1;
}

int RunDesktop(int& argc, char** argv, const RuntimeSettings& settings,
               const ServiceInstaller& installServices, const DesktopOptions& options) {
    const ScreenshotRequest& screenshot = options.screenshot;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvent2"));
    // Where the system does not let this user raise the priority, the program runs at normal
    // priority; saying so on every start would only teach the operator to click it away.
    RaiseProcessPriority();

    // From here on a termination signal also closes the message boxes of the start (a missing
    // language file, unreadable settings) instead of waiting for them to be answered.
    TerminationWatch watch(TerminationFlag());

    GuiOperator shown;
    JournalOperator op(shown);
    SystemClock clock;
    Context ctx(settings, op, clock);
    ctx.texts.Load(ctx.paths.LanguageFile(), op);
    InstallQtTranslations(ctx.texts.Language());
    // The journal starts once the texts it may show are loaded, and before any thread.
    StartJournal(ctx);
    op.Attach(ctx);
    Note(ctx, JournalEvent("start", 0, UserLevel(ctx)).Set("mode", "desktop"));
    auto noteEnd = [&ctx, &watch] {
        Note(ctx,
             JournalEvent("end", 0, UserLevel(ctx)).Set("how", watch.Triggered() ? "signal" : "orderly"));
    };
    GuiLinkEvents events;
    std::shared_ptr<void> services;  // declared before the engine: outlives it
    Engine engine(ctx);
    if (installServices)
        services = installServices(engine, ctx, events);
    engine.Start();
    if (watch.Triggered()) {
        // Asked to end before the window was up: the same orderly end without it.
        engine.Stop();
        noteEnd();
        return 0;
    }

    MainWindow window(ctx, events);
    QObject::connect(&watch, &TerminationWatch::Terminated, &window, &MainWindow::RequestOrderlyEnd);
    if (watch.Triggered())
        window.RequestOrderlyEnd();  // came while the window was being built
    window.show();
    std::unique_ptr<EventLoopProbe> probe;
    if (!options.eventLoopProbe.empty()) {
        probe = std::make_unique<EventLoopProbe>(QString::fromStdString(options.eventLoopProbe));
    }
    std::unique_ptr<PageTour> tour;
    if (options.pageTourMillis > 0)
        tour = std::make_unique<PageTour>(window, options.pageTourMillis);
    if (!screenshot.file.empty()) {
        QTimer::singleShot(screenshot.afterSeconds * 1000, &window, [&window, &screenshot] {
            const QString file = QString::fromStdString(screenshot.file);
            window.grab().save(file);
            QString stem = file;
            if (stem.endsWith(QStringLiteral(".png")))
                stem.chop(4);
            for (int sheet = 1; sheet <= 3; ++sheet) {
                if (!window.SheetButton(sheet)->isEnabled())
                    continue;
                window.ShowSheet(sheet);
                window.grab().save(QStringLiteral("%1-sheet%2.png").arg(stem).arg(sheet));
            }
            if (window.SheetButton(1)->isEnabled()) {
                // The protocol page showing the newest protocol of the first installation.
                window.ShowSheet(1);
                window.Sheet(1)->setCurrentIndex(1);
                if (auto* page = qobject_cast<ProtocolPage*>(window.Sheet(1)->currentWidget())) {
                    page->ShowAllButton()->click();
                    page->Files()->setCurrentRow(0);
                    page->OpenButton()->click();
                }
                window.grab().save(QStringLiteral("%1-protocols.png").arg(stem));
                window.Sheet(1)->setCurrentIndex(0);
            }
            if (window.SheetButton(1)->isEnabled()) {
                // The parameter desk of the first model: installation parameters, relay table,
                // input/output states.
                window.ShowSheet(1);
                for (auto [tab, name] : {std::pair{3, "parameters"}, {2, "relays"}, {5, "io"}}) {
                    window.Sheet(1)->setCurrentIndex(tab);
                    window.grab().save(QStringLiteral("%1-%2.png").arg(stem, QLatin1String(name)));
                }
                window.Sheet(1)->setCurrentIndex(0);
            }
            window.ShowSheet(4);
            window.Sheet(4)->setCurrentIndex(1);  // the journal page
            window.grab().save(QStringLiteral("%1-journal.png").arg(stem));
            window.Sheet(4)->setCurrentIndex(2);  // the database page
            window.grab().save(QStringLiteral("%1-database.png").arg(stem));
            window.Sheet(4)->setCurrentIndex(0);
        });
    }
    app.exec();
    tour.reset();
    probe.reset();
    engine.Stop();
    noteEnd();
    return 0;
}

}  // namespace kalvent
