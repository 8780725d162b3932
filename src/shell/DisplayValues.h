#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/StatusRecord.h"

namespace kalvent {

// The values of the five number displays of the main window, formatted from one status record.
// The displays show raw values scaled as the controllers send them: hundredths of a degree,
// tenths of a percent, times as hours:minutes:seconds.
class DisplayValues {
  public:
    enum Display { kChamber = 0, kCore, kHumidity, kStepTime, kWaitTime, kCount };

    static std::u16string ShowChamber(const StatusRecord& s);
    static std::u16string ShowCore(const StatusRecord& s);
    static std::u16string ShowHumidity(const StatusRecord& s);
    static std::u16string ShowStepTime(const StatusRecord& s);
    static std::u16string ShowWaitTime(const StatusRecord& s);

    // All five, in display order.
    static std::array<std::u16string, kCount> ShowAll(const StatusRecord& s);

    // What a display that shows a number can show: the 16-bit raw value's range, scaled as shown,
    // and the step of its last digit. None for the two times.
    struct NumberScale {
        double minimum;
        double maximum;
        double step;
    };
    static std::optional<NumberScale> Scale(Display display);
};

}  // namespace kalvent
