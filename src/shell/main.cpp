// kalvent2: the desktop program, or with --headless the same engine without a window.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/StderrOperator.h"
#include "core/TextCodec.h"
#include "journal/KeyFile.h"
#include "journal/SealedProtocol.h"
#include "plant/Context.h"
#include "plant/JournalSetup.h"
#include "platform/CommandLine.h"
#include "platform/InstanceLock.h"
#include "platform/TerminationSignal.h"
#include "platform/Utf8Path.h"
#include "protocols/ProtocolRecorder.h"
#include "shell/Engine.h"
#include "shell/LinkService.h"
#include "shell/ProtocolCopyService.h"

#if KALVENT_HAVE_DATABASE
#include "database/DatabaseAdmin.h"
#include "database/ProtocolDatabase.h"
#endif
#if KALVENT_HAVE_GUI
#include "shell/gui/DesktopApp.h"
#endif

namespace {

// How the program opens the protocol database; empty in a build without the database library,
// where lines meant for the database wait in the backlog and the operator is told why.
#if KALVENT_HAVE_DATABASE
const kalvent::ProtocolDatabaseOpener kOpenProtocolDatabase = kalvent::OpenProtocolDatabase;
#else
const kalvent::ProtocolDatabaseOpener kOpenProtocolDatabase;
#endif

// The engine's background services (protocol database copy, link, recorder), shared by both ways
// of running; the desktop program passes the events its window follows. What it returns is kept
// until the engine has stopped.
struct Services {
    std::shared_ptr<kalvent::ProtocolCopyService> copy;  // declared first: outlives the recorder
    std::shared_ptr<kalvent::ProtocolRecorder> recorder;
#if KALVENT_HAVE_DATABASE
    std::unique_ptr<kalvent::DatabaseAdmin> admin;  // for the pages: tables and search
#endif
};

std::shared_ptr<void> InstallServices(kalvent::Engine& engine, kalvent::Context& ctx,
                                      kalvent::LinkEvents* events, const std::string& databaseUrl) {
    if (!ctx.journal)
        kalvent::StartJournal(ctx);
    auto services = std::make_shared<Services>();
    // The recorder outlives the engine: the supervisor ticks it and closes its protocols at the end.
    // Each protocol is sealed as it is written; its close goes into the journal.
    kalvent::AppendOpener open =
        kalvent::SealingOpener(kalvent::KeyFilePath(ctx.paths.Cfg()), [&ctx](const kalvent::SealedClose& c) {
            kalvent::Note(ctx, kalvent::SealedCloseEvent(c, kalvent::ProtocolInstallation(c.protocol),
                                                         kalvent::UserLevel(ctx)));
        });
    // Every line that reaches a protocol (and its seal) is copied on to the protocol database.
    kalvent::ChooseProtocolDatabase(ctx, databaseUrl);
#if KALVENT_HAVE_DATABASE
    services->admin = std::make_unique<kalvent::DatabaseAdmin>(ctx.paths.Root());
    ctx.databaseAdmin = services->admin.get();
#endif
    if (ctx.databaseWrite) {
        services->copy = std::make_shared<kalvent::ProtocolCopyService>(ctx, kOpenProtocolDatabase);
        open = services->copy->Wrap(std::move(open));
    }
    services->recorder = std::make_shared<kalvent::ProtocolRecorder>(ctx, std::move(open));
    kalvent::AddLinkService(engine, ctx, events, services->recorder.get());
    return services;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalvent;
    // First of all: from here on a termination signal waits for the orderly end instead of
    // killing the process half-way through its start (every thread started later inherits this).
    BlockTerminationSignals();
    CLI::App app{"Supervises and records the chambers of the plant.", "kalvent2"};
    RuntimeOptions runtime(app);
    bool headless = false;
    std::string screenshot;
    std::string probe;
    std::string database;
    int screenshotAfter = 5;
    int pageTour = 0;
    app.add_flag("--headless", headless,
                 "run the engine without a window until SIGINT, SIGTERM, SIGHUP or SIGQUIT");
    app.add_option("--db", database,
                   "protocol database to copy every protocol line to: sqlite:PATH or "
                   "postgresql://USER@HOST:PORT/DATABASE (default: the one chosen on the database page)");
    app.add_option("--screenshot", screenshot, "save pictures of the window to FILE (and FILE-sheet<k>)");
    app.add_option("--screenshot-after", screenshotAfter, "seconds after the start to take them")
        ->capture_default_str()
        ->check(CLI::Range(0, 3600));
    app.add_option("--probe-event-loop", probe,
                   "write the user-interface latency figures to FILE at the end");
    app.add_option("--page-tour", pageTour,
                   "show the data pages of every sheet in turn, one per MILLISECONDS (benchmark)")
        ->check(CLI::Range(0, 60000));
    app.set_version_flag("--version", "Kalvent2, Version 1.0");
    if (int code = ParseCommandLine(app, argc, argv); code >= 0)
        return code;
    RuntimeSettings settings;
    std::string error;
    if (!runtime.Resolve(ProcessEnvironment(), settings, error)) {
        std::fprintf(stderr, "kalvent2: %s\n", error.c_str());
        return 2;
    }

    StderrOperator op;
    auto lock = InstanceLock::Acquire(settings.dataRoot, error);
    if (!lock && !error.empty()) {
        std::fprintf(stderr, "kalvent2: %s\n", error.c_str());
        return 1;
    }
    if (!lock) {
#if KALVENT_HAVE_GUI
        if (!headless)
            return ShowAlreadyRunning(argc, argv);
#endif
        op.ShowMessage(u"A C H T U N G", U16("Das Programm kann nicht mehrfach gestartet werden!"),
                       MessageIcon::Warning);
        return 1;
    }

    if (!headless) {
#if KALVENT_HAVE_GUI
        return RunDesktop(argc, argv, settings,
                          [&database](Engine& e, Context& c, LinkEvents& ev) {
                              return InstallServices(e, c, &ev, database);
                          },
                          {{screenshot, screenshotAfter}, probe, pageTour});
#else
        std::fprintf(stderr, "kalvent2: the desktop window is not available in this build; use --headless\n");
        return 2;
#endif
    }

    {
        // Everything of the plant ends inside this block: protocols closed and sealed, the
        // journal's last records written. Only then may Windows end the process, which it does as
        // soon as the console handler returns.
        SystemClock clock;
        Context ctx(settings, op, clock);
        ctx.texts.Load(ctx.paths.LanguageFile(), op);
        std::shared_ptr<void> services;  // declared first: outlives the engine
        Engine engine(ctx);
        services = InstallServices(engine, ctx, nullptr, database);
        Note(ctx, JournalEvent("start", 0, UserLevel(ctx)).Set("mode", "headless"));
        engine.Start();
        WaitForTerminationSignal();
        engine.Stop();
        Note(ctx, JournalEvent("end", 0, UserLevel(ctx)).Set("how", "signal"));
    }
    ReportOrderlyEnd();
    return 0;
}
