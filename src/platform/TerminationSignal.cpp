#include "platform/TerminationSignal.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kalvent {
namespace {
std::mutex gMutex;
std::condition_variable gSignalled;
int gSignal = 0;
BOOL WINAPI Handler(DWORD type) {
    std::lock_guard lock(gMutex);
    gSignal = static_cast<int>(type) + 1;
    gSignalled.notify_all();
    return TRUE;
}
}  // namespace
void BlockTerminationSignals() {
    ::SetConsoleCtrlHandler(Handler, TRUE);
}
int WaitForTerminationSignal() {
    std::unique_lock lock(gMutex);
    gSignalled.wait(lock, [] { return gSignal != 0; });
    return gSignal;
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
}  // namespace kalvent
#endif
