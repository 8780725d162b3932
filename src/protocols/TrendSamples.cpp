/*
 * Scales each status record to six pixel heights and stores them in the column at position_, one
 * column a call. Another installation starts the columns over; full columns first move left by 50.
 * The Change returned tells the caller which of these happened.
 */
#include "protocols/TrendSamples.h"

#include <algorithm>

namespace kalvent {

namespace {
std::int16_t ToPixels(int degrees) {
    // Multiplied before dividing, in int, since 250 * 160 = 40000 would not fit 16 bits. The
    // fraction is dropped: 99 degrees give 63 pixels, 100 give 64.
    return static_cast<std::int16_t>(degrees * 160 / 250);
}
}  // namespace

std::int16_t TrendSamples::ScaleTemperatureActual(std::int16_t hundredths) {
    if (hundredths <= 0)
        return 0;
    // Rounds to the nearest degree: 2149 gives 21, 2150 gives 22.
    int degrees = std::min((hundredths + 50) / 100, 250);
    return ToPixels(degrees);
}

// Drops the fraction instead of rounding: 2199 gives 21 degrees.
std::int16_t TrendSamples::ScaleTemperatureSetpoint(std::int16_t hundredths) {
    // A negative set-point is kept negative on purpose: it is drawn below the bottom line.
    int degrees = std::min(hundredths / 100, 250);
    return ToPixels(degrees);
}

std::int16_t TrendSamples::ScaleHumidityActual(std::int16_t tenths) {
    if (tenths <= 0)
        return 0;
    return static_cast<std::int16_t>((tenths + 5) / 10);
}

std::int16_t TrendSamples::ScaleHumiditySetpoint(std::int16_t tenths) {
    return static_cast<std::int16_t>(tenths / 10);
}

TrendSamples::Change TrendSamples::AddSample(int installation, const StatusRecord& s, bool stale) {
    Change change = Change::Appended;
    if (installation != shown_) {
        shown_ = installation;
        position_ = kFirstX;
        for (auto& row : rows_)
            std::fill(row.begin(), row.begin() + 300, std::int16_t{0});
        gaps_.fill(false);
        change = Change::Reset;
    }
    if (position_ >= kEndX) {
        // The ranges overlap, which std::copy allows because the target begins before the source.
        // The sample due at 590 then goes to column 540.
        for (auto& row : rows_)
            std::copy(row.begin() + 50, row.end(), row.begin());
        std::copy(gaps_.begin() + 50, gaps_.end(), gaps_.begin());
        std::fill(gaps_.end() - 50, gaps_.end(), false);
        position_ -= 50;
        change = Change::Scrolled;
    }
    auto x = static_cast<std::size_t>(position_);
    rows_[kChamberSet][x] = ScaleTemperatureSetpoint(s.chamberSetpoint);
    rows_[kChamberActual][x] = ScaleTemperatureActual(s.analogValue[0]);
    rows_[kCoreSet][x] = ScaleTemperatureSetpoint(s.coreSetpoint);
    rows_[kCoreActual][x] = ScaleTemperatureActual(s.analogValue[2]);
    rows_[kHumiditySet][x] = ScaleHumiditySetpoint(s.humiditySetpoint);
    rows_[kHumidityActual][x] = ScaleHumidityActual(s.humidity);
    gaps_[x] = stale;
    ++position_;
    return change;
}

}  // namespace kalvent
