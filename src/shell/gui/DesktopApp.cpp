#include "shell/gui/DesktopApp.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "core/TextCodec.h"
#include "gui/QtTranslations.h"
#include "platform/ProcessPriority.h"
#include "platform/TerminationSignal.h"
#include "shell/gui/CKalvent2Dlg.h"
#include "shell/gui/CSheet.h"
#include "shell/gui/EventLoopProbe.h"
#include "shell/gui/GuiLinkEvents.h"
#include "shell/gui/GuiOperator.h"

namespace kalvent {

namespace {

// Set by the signal thread; the main window's poll timer picks it up on its own thread.
std::atomic<bool> gTerminate{false};

}  // namespace

int ShowAlreadyRunning(int& argc, char** argv) {
    QApplication app(argc, argv);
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

    // The thread only waits for the signal and sets a flag; it is left blocked in the wait
    // when the program ends normally.
    std::thread([] {
        WaitForTerminationSignal();
        gTerminate.store(true, std::memory_order_release);
    }).detach();

    GuiOperator op;
    SystemClock clock;
    Context ctx(settings, op, clock);
    ctx.texts.Load(ctx.paths.LanguageFile(), op);
    InstallQtTranslations(ctx.texts.Language());
    GuiLinkEvents events;
    std::shared_ptr<void> services;  // declared before the engine: outlives it
    Engine engine(ctx);
    if (installServices)
        services = installServices(engine, ctx, events);
    engine.Start();

    CKalvent2Dlg window(ctx, events);
    window.SetTerminationFlag(&gTerminate);
    window.show();
    std::unique_ptr<EventLoopProbe> probe;
    if (!options.eventLoopProbe.empty()) {
        probe = std::make_unique<EventLoopProbe>(QString::fromStdString(options.eventLoopProbe));
    }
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
            window.ShowSheet(4);
            window.Sheet(4)->setCurrentIndex(2);  // the database page
            window.grab().save(QStringLiteral("%1-database.png").arg(stem));
            window.Sheet(4)->setCurrentIndex(0);
        });
    }
    app.exec();
    probe.reset();
    engine.Stop();
    return 0;
}

}  // namespace kalvent
