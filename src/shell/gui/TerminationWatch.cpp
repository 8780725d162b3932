/*
 * Brings a termination signal from a waiting thread to the user-interface thread through an atomic
 * flag that a timer polls.
 */
#include "shell/gui/TerminationWatch.h"

#include <mutex>
#include <thread>

#include "gui/ModalRunner.h"
#include "platform/TerminationSignal.h"

namespace kalvent {

const std::atomic<bool>& TerminationFlag() {
    // Static, because the detached thread may write to it long after this call has returned.
    static std::atomic<bool> flag{false};
    static std::once_flag started;
    std::call_once(started, [] {
        std::thread([] {
            WaitForTerminationSignal();
            flag.store(true, std::memory_order_release);
        }).detach();
    });
    return flag;
}

TerminationWatch::TerminationWatch(const std::atomic<bool>& flag, QObject* parent)
    : QObject(parent), flag_(flag) {
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &TerminationWatch::Check);
    timer_.start();
}

void TerminationWatch::Check() {
    if (!Triggered())
        return;
    // Also every later tick: a menu or box opened meanwhile goes the same way.
    ModalRunner::EndModalLoops();
    // The flag stays raised, so without emitted_ the signal would go out at every tick.
    if (!emitted_) {
        emitted_ = true;
        emit Terminated();
    }
}

}  // namespace kalvent
