#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace kalvent {

class Context;

// Ending the program in order, in two stages: "ENDE" (after its question) or a termination signal
// sets stopAll for the link's threads and starts a timer; the window closes as soon as the link
// reports all its threads ended, or when the timer runs out, with a note that the timer ended it.
// LASTSTATUS_S is written just before the window closes.
class OrderlyEnd : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTimerMs = 3000;

    // leaveEditor: false when the program editor shown keeps an unsaved change, which holds the
    // program open.
    OrderlyEnd(Context& ctx, QWidget& window, std::function<bool()> leaveEditor);

    // "ENDE" or closing the window: the question first; "Nein" keeps the program running.
    void Ask();
    // A termination signal: as "ENDE" answered Yes.
    void Unasked();
    // The link reports all its threads ended: the window closes without waiting for the timer.
    void ThreadsEnded();
    bool Finished() const { return finished_; }

  signals:
    // stopAll is set: "ENDE" has nothing left to do.
    void Stopping();
    // The end is decided: the window stops following the link before LASTSTATUS_S is written.
    void Finishing();

  private:
    void Stop();
    void Finish(bool byTimer);

    Context& ctx_;
    QWidget& window_;
    std::function<bool()> leaveEditor_;
    QTimer timer_;
    bool stopping_ = false;
    bool bySignal_ = false;
    bool finished_ = false;
};

}  // namespace kalvent
