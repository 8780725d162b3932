#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>

namespace kalvent {

// Starts, once per process, the thread that waits for a termination signal (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT; the caller has blocked them first thing in main) and returns the flag it
// raises. The thread does nothing else and is left waiting when the program ends normally.
const std::atomic<bool>& TerminationFlag();

// Carries the flag into the user-interface thread. A short timer sees it in any event loop, also
// in the nested loop of a modal message box, dialog or menu; it then closes every open box
// (ModalRunner::EndModalLoops) and emits Terminated once, so the orderly end is not held up by a
// box nobody may be there to answer.
class TerminationWatch : public QObject {
    Q_OBJECT
  public:
    // Five looks a second: quick enough for a shut-down, few enough wake-ups for an idle window.
    static constexpr int kPollMs = 200;

    explicit TerminationWatch(const std::atomic<bool>& flag, QObject* parent = nullptr);
    // True once the flag is set, also before any event loop has run.
    bool Triggered() const { return flag_.load(std::memory_order_acquire); }

  signals:
    void Terminated();

  private:
    void Check();

    const std::atomic<bool>& flag_;
    QTimer timer_;
    bool emitted_ = false;
};

}  // namespace kalvent
