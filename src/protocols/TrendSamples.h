#pragma once

#include <array>
#include <cstdint>

#include "core/StatusRecord.h"

namespace kalvent {

// The sample store of the live trend graph: six rows of heights in pixels above the bottom line,
// indexed by x position. Samples start at x = 50; when x reaches 590 the oldest 50 samples are
// dropped at once, so the graph holds at most 540 seconds. Owned by the user-interface thread.
class TrendSamples {
  public:
    enum Row { kChamberSet = 0, kChamberActual, kCoreSet, kCoreActual, kHumiditySet, kHumidityActual, kRows };
    static constexpr int kFirstX = 50;
    static constexpr int kEndX = 590;
    static constexpr int kWidth = 600;
    static constexpr int kNoInstallation = 100;

    // What a new sample did to the picture: Appended needs only the new segment drawn; Reset
    // and Scrolled need the whole graph redrawn.
    enum class Change { Appended, Reset, Scrolled };

    // A stale sample (the controller stopped answering) keeps its place but is a gap: no line
    // leads into or out of it, so old values are not drawn on as a flat line.
    Change AddSample(int installation, const StatusRecord& status, bool stale = false);

    int ShownInstallation() const { return shown_; }
    int Position() const { return position_; }
    int SampleCount() const { return position_ - kFirstX; }
    std::int16_t Value(Row row, int x) const { return rows_[row][static_cast<std::size_t>(x)]; }
    bool Gap(int x) const { return gaps_[static_cast<std::size_t>(x)]; }
    // Whether a line is drawn from the sample at x - 1 to the one at x.
    bool Joined(int x) const { return x >= kFirstX && x < position_ && !Gap(x - 1) && !Gap(x); }

    // Scaling of one sample: temperatures are drawn in Celsius with 250 degrees = 160 pixels,
    // one percent of humidity = one pixel.
    static std::int16_t ScaleTemperatureActual(std::int16_t hundredths);
    static std::int16_t ScaleTemperatureSetpoint(std::int16_t hundredths);
    static std::int16_t ScaleHumidityActual(std::int16_t tenths);
    static std::int16_t ScaleHumiditySetpoint(std::int16_t tenths);

  private:
    int shown_ = kNoInstallation;
    int position_ = kFirstX;
    std::array<std::array<std::int16_t, kWidth>, kRows> rows_{};
    std::array<bool, kWidth> gaps_{};
};

}  // namespace kalvent
