/*
 * Collects its stops once, in the constructor, and lets a timer step through them in a circle; a
 * sheet button enabled later adds no stops.
 */
#include "shell/gui/PageTour.h"

#include <QPushButton>

#include "shell/gui/MainWindow.h"
#include "shell/gui/PageSheet.h"

namespace kalvent {

namespace {

// Tabs of a model sheet that show controller data: relay table, installation and calibration
// parameters, input/output states.
constexpr int kFirstDataTab = 2;
// Both limits follow the row order in PageTable.cpp: Programs is tab 0, Protocols 1, Relays 2,
// InputsOutputs 5.
constexpr int kLastDataTab = 5;

}  // namespace

PageTour::PageTour(MainWindow& window, int intervalMillis, QObject* parent)
    : QObject(parent), window_(window) {
    for (int sheet = 1; sheet <= 3; ++sheet) {
        if (!window.SheetButton(sheet)->isEnabled())
            continue;
        for (int tab = kFirstDataTab; tab <= kLastDataTab; ++tab)
            stops_.emplace_back(sheet, tab);
    }
    for (int tab = 0; tab < window.Sheet(4)->count(); ++tab)
        stops_.emplace_back(4, tab);
    connect(&timer_, &QTimer::timeout, this, &PageTour::Next);
    timer_.start(intervalMillis);
}

void PageTour::Next() {
    if (stops_.empty())
        return;
    const auto [sheet, tab] = stops_[next_];
    // With 8 stops, 7 wraps to 0; the check above keeps the divisor from being zero.
    next_ = (next_ + 1) % stops_.size();
    window_.ShowSheet(sheet);
    window_.Sheet(sheet)->setCurrentIndex(tab);
}

}  // namespace kalvent
