#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace kalvent {

// The short timer with which a page takes the link's marks, running only while the page is on
// screen. The marks are counters that each page compares with its own last count, so a hidden
// page misses nothing: it takes everything new the moment it is shown again. With every page of
// the three model sheets built, the hidden ones then cost the user-interface thread no wake-ups.
class MarkTimer : public QObject {
  public:
    MarkTimer(QWidget& page, int intervalMillis, std::function<void()> take);

    bool Running() const { return timer_.isActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTimer timer_;
    std::function<void()> take_;
};

}  // namespace kalvent
