// kalvent2: the desktop program, or with --headless the same engine without a window.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/StderrOperator.h"
#include "core/TextCodec.h"
#include "platform/InstanceLock.h"
#include "platform/RuntimeSettings.h"
#include "platform/TerminationSignal.h"
#include "protocols/CProt.h"
#include "shell/Engine.h"
#include "shell/LinkService.h"

#if KALVENT_HAVE_GUI
#include "shell/gui/DesktopApp.h"
#endif

namespace {

void PrintHelp() {
    std::printf(
        "Usage: kalvent2 [--headless] [options]\n"
        "Supervises and records the chambers of the plant.\n\n"
        "  --headless        run the engine without a window until SIGINT, SIGTERM, SIGHUP or SIGQUIT\n"
        "  --screenshot FILE save pictures of the window to FILE (and FILE-sheet<k>) after a while\n"
        "  --screenshot-after SECONDS  when to take them (default 5)\n"
        "  --probe-event-loop FILE  write the user-interface latency figures to FILE at the end\n"
        "%s"
        "  --help            show this text\n"
        "  --version         show the version\n",
        kalvent::RuntimeOptionsHelp().c_str());
}

// The engine's background services (link, recorder), shared by both ways of running; the desktop
// program passes the events its window follows. Returns what the services use, to be kept until
// the engine has stopped.
std::shared_ptr<void> InstallServices(kalvent::Engine& engine, kalvent::Context& ctx,
                                      kalvent::LinkEvents* events) {
    // The recorder outlives the engine: the supervisor ticks it and closes its protocols at the end.
    auto recorder = std::make_shared<kalvent::CProt>(ctx);
    kalvent::AddLinkService(engine, ctx, events, recorder.get());
    return recorder;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalvent;
    // First of all: from here on a termination signal waits for the orderly end instead of
    // killing the process half-way through its start (every thread started later inherits this).
    BlockTerminationSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    RuntimeSettings settings;
    std::string error;
    if (!ParseRuntimeSettings(args, ProcessEnvironment(), settings, error)) {
        std::fprintf(stderr, "kalvent2: %s\n", error.c_str());
        return 2;
    }
    bool headless = false;
    std::string screenshot;
    std::string probe;
    int screenshotAfter = 5;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (arg == "--headless") {
            headless = true;
        } else if ((arg == "--screenshot" || arg == "--screenshot-after" || arg == "--probe-event-loop") &&
                   k + 1 < args.size()) {
            if (arg == "--screenshot") {
                screenshot = args[++k];
            } else if (arg == "--probe-event-loop") {
                probe = args[++k];
            } else {
                screenshotAfter = std::atoi(args[++k].c_str());
            }
        } else if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--version") {
            std::printf("Kalvent2, Version 1.0\n");
            return 0;
        } else {
            std::fprintf(stderr, "kalvent2: unknown argument '%s' (see --help)\n", arg.c_str());
            return 2;
        }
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
                          [](Engine& e, Context& c, LinkEvents& ev) { return InstallServices(e, c, &ev); },
                          {{screenshot, screenshotAfter}, probe});
#else
        std::fprintf(stderr, "kalvent2: the desktop window is not available in this build; use --headless\n");
        return 2;
#endif
    }

    SystemClock clock;
    Context ctx(settings, op, clock);
    ctx.texts.Load(ctx.paths.LanguageFile(), op);
    std::shared_ptr<void> services;  // declared first: outlives the engine
    Engine engine(ctx);
    services = InstallServices(engine, ctx, nullptr);
    engine.Start();
    WaitForTerminationSignal();
    engine.Stop();
    return 0;
}
