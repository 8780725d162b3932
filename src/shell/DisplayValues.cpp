/*
 * Formats the raw numbers of a status record as the texts of the main window's displays. Each Show
 * function handles one value, ShowAll gathers them, and Scale gives the limits and step of the
 * numeric ones.
 */
#include "shell/DisplayValues.h"

#include <fmt/printf.h>

#include <cstdint>
#include <limits>

#include "core/TextCodec.h"
#include "link/StatusFormat.h"

namespace kalvent {

namespace {
// Hours are padded with blanks to three places, minutes and seconds with zeros to two: 1, 5, 9
// gives "  1:05:09".
std::u16string Time(int hours, int minutes, int seconds) {
    return U16(fmt::sprintf("%3d:%02d:%02d", hours, minutes, seconds));
}
}  // namespace

// A raw 7250 shows as "72.50"; dividing by 100.0 and not 100 keeps the decimals.
std::u16string DisplayValues::ShowChamber(const StatusRecord& s) {
    return U16(fmt::sprintf("%3.2f", s.analogValue[0] / 100.0));
}

std::u16string DisplayValues::ShowCore(const StatusRecord& s) {
    return U16(fmt::sprintf("%3.2f", s.analogValue[2] / 100.0));
}

std::u16string DisplayValues::ShowHumidity(const StatusRecord& s) {
    return U16(fmt::sprintf("%3.1f", s.humidity / 10.0));
}

std::u16string DisplayValues::ShowStepTime(const StatusRecord& s) {
    return Time(s.stepHours, s.stepMinutes, s.stepSeconds);
}

std::u16string DisplayValues::ShowWaitTime(const StatusRecord& s) {
    return Time(s.waitHours, s.waitMinutes, s.waitSeconds);
}

// The order must match the Display enumerators, which number these places.
std::array<std::u16string, DisplayValues::kCount> DisplayValues::ShowAll(const StatusRecord& s) {
    return {ShowChamber(s), ShowCore(s), ShowHumidity(s), ShowStepTime(s), ShowWaitTime(s)};
}

std::optional<DisplayValues::NumberScale> DisplayValues::Scale(Display display) {
    ValueScale scale = ValueScale::Hundredths;
    switch (display) {
        case kChamber:
        case kCore:
            break;
        case kHumidity:
            scale = ValueScale::Tenths;
            break;
        default:
            return std::nullopt;
    }
    using Raw = std::numeric_limits<std::int16_t>;
    // For hundredths this is -327.68 to 327.67 in steps of 0.01.
    return NumberScale{ScaledValue(Raw::min(), scale), ScaledValue(Raw::max(), scale), ScaledValue(1, scale)};
}

}  // namespace kalvent
