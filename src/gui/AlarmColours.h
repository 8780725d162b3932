#pragma once

#include <QColor>
#include <array>

namespace kalvent {

// The colours of the alarm priorities, 1 high, 2 medium, 3 low, wherever an alarm shows: the
// alarm page's list, the banner, the frame of a number display. The low priority is blue, not the
// usual yellow: the number displays it frames are yellow themselves.
struct AlarmColours {
    static QColor Of(int priority) { return kGround[Index(priority)]; }
    // The text on that colour.
    static QColor TextOn(int priority) { return Index(priority) == 1 ? Qt::black : Qt::white; }

  private:
    // An unknown priority shows as the lowest.
    static std::size_t Index(int priority) { return priority >= 1 && priority <= 3 ? priority - 1 : 2; }
    static inline const std::array<QColor, 3> kGround{QColor(210, 0, 0), QColor(255, 150, 0),
                                                      QColor(40, 100, 220)};
};

}  // namespace kalvent
