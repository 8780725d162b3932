#include "platform/TerminationSignal.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kalvent {
namespace {
// Never destroyed: the handler thread may still wait on them while the process exits.
std::mutex& gMutex = *new std::mutex;
std::condition_variable& gChanged = *new std::condition_variable;
int gSignal = 0;
bool gEnded = false;
// Runs on a thread of its own. Windows ends the process as soon as the handler returns (and
// after a few seconds at the latest for a console close, logoff or shutdown), so it returns
// only when the program has finished its orderly end: protocols closed, LASTSTATUS_S written.
BOOL WINAPI Handler(DWORD type) {
    std::unique_lock lock(gMutex);
    if (gSignal == 0)
        gSignal = static_cast<int>(type) + 1;
    gChanged.notify_all();
    gChanged.wait(lock, [] { return gEnded; });
    return TRUE;
}
}  // namespace
void BlockTerminationSignals() {
    ::SetConsoleCtrlHandler(Handler, TRUE);
}
int WaitForTerminationSignal() {
    std::unique_lock lock(gMutex);
    gChanged.wait(lock, [] { return gSignal != 0; });
    return gSignal;
}
void ReportOrderlyEnd() {
    std::lock_guard lock(gMutex);
    gEnded = true;
    gChanged.notify_all();
}
}  // namespace kalvent

#else
#include <pthread.h>
#include <signal.h>
#include <initializer_list>

namespace kalvent {
namespace {
// SIGHUP (terminal or session gone) and SIGQUIT are requests to end like SIGTERM: their default
// action would end the process without writing LASTSTATUS_S and closing the protocols.
sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, sig);
    return set;
}
}  // namespace

void BlockTerminationSignals() {
    sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int WaitForTerminationSignal() {
    sigset_t set = TerminationSet();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    return signal;
}

void ReportOrderlyEnd() {
    // The signal was taken by sigwait: nobody waits for the end.
}
}  // namespace kalvent
#endif
