#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/LinkEvents.h"
#include "plant/Context.h"
#include "platform/RuntimeSettings.h"
#include "shell/Engine.h"

namespace kalvent {

// Adds the engine's background services (link, recorder) for a context; the desktop program
// passes its coalescing link events. Returns the objects the services use; they are kept until
// the engine has stopped.
using ServiceInstaller = std::function<std::shared_ptr<void>(Engine&, Context&, LinkEvents&)>;

// Documentation aid: save a picture of the main window (and of its sheets) after a delay.
struct ScreenshotRequest {
    // empty: none; "<name>.png" also "<name>-sheet<k>.png" (k 1..3), "<name>-protocols.png",
    // "<name>-parameters.png", "<name>-relays.png", "<name>-io.png", "<name>-journal.png",
    // "<name>-database.png"
    std::string file;
    int afterSeconds = 5;
};

// Measurement aids, off by default.
struct DesktopOptions {
    ScreenshotRequest screenshot;
    std::string eventLoopProbe;  // file for the event-loop latency figures (benchmark)
    int pageTourMillis = 0;      // > 0: show the data pages of every sheet in turn (benchmark)
};

// Runs the desktop program until its window closes: message boxes, engine start, main window,
// orderly end on "ENDE" or a termination signal (also while a message box is open). The caller
// has blocked the termination signals and taken the single-instance lock. Returns the exit code.
int RunDesktop(int& argc, char** argv, const RuntimeSettings& settings,
               const ServiceInstaller& installServices, const DesktopOptions& options = {});

// The second-instance message as a message box.
int ShowAlreadyRunning(int& argc, char** argv);

}  // namespace kalvent
