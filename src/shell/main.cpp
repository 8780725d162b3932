// kalvent2: the desktop program, or with --headless the same engine without a window.
#include <cstdio>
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

namespace {

void PrintHelp() {
    std::printf(
        "Usage: kalvent2 [--headless] [options]\n"
        "Supervises and records the chambers of the plant.\n\n"
        "  --headless        run the engine without a window until SIGINT or SIGTERM\n"
        "%s"
        "  --help            show this text\n"
        "  --version         show the version\n",
        kalvent::RuntimeOptionsHelp().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalvent;
    std::vector<std::string> args(argv + 1, argv + argc);
    RuntimeSettings settings;
    std::string error;
    if (!ParseRuntimeSettings(args, ProcessEnvironment(), settings, error)) {
        std::fprintf(stderr, "kalvent2: %s\n", error.c_str());
        return 2;
    }
    bool headless = false;
    for (const auto& arg : args) {
        if (arg == "--headless") {
            headless = true;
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
    auto lock = InstanceLock::Acquire(settings.dataRoot, "kalvent2");
    if (!lock) {
        op.ShowMessage(u"A C H T U N G", U16("Das Programm kann nicht mehrfach gestartet werden!"),
                       MessageIcon::Warning);
        return 1;
    }

    if (!headless) {
        std::fprintf(stderr, "kalvent2: the desktop window is not available in this build; use --headless\n");
        return 2;
    }

    BlockTerminationSignals();
    SystemClock clock;
    Context ctx(settings, op, clock);
    ctx.texts.Load(ctx.paths.LanguageFile(), op);
    // The recorder outlives the engine: the supervisor ticks it and closes its protocols at the end.
    CProt recorder(ctx);
    Engine engine(ctx);
    AddLinkService(engine, ctx, nullptr, &recorder);
    engine.Start();
    WaitForTerminationSignal();
    engine.Stop();
    return 0;
}
