#pragma once

#include <QObject>
#include <QTimer>
#include <utility>
#include <vector>

namespace kalvent {

class MainWindow;

// Measurement aid for the desktop benchmark: shows every page of the model sheets in turn (the
// relay, parameter and input/output pages of each model with installations, then the system
// sheet's pages), one page per interval, round and round until the window closes, so that the
// cost of the pages is measured while they are on screen.
class PageTour : public QObject {
  public:
    PageTour(MainWindow& window, int intervalMillis, QObject* parent = nullptr);

    // The pages of the tour as (sheet 1..4, tab).
    const std::vector<std::pair<int, int>>& Stops() const { return stops_; }

  private:
    void Next();

    MainWindow& window_;
    QTimer timer_;
    std::vector<std::pair<int, int>> stops_;
    std::size_t next_ = 0;
};

}  // namespace kalvent
