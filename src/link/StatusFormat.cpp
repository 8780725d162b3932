/*
 * Turns raw controller status values into display text. A value is divided by the factor its scale
 * stands for and printed in a width that depends on scale and place. Step names come from an
 * installation kind mapped to a text table and row, and the recorder's lookup tests one exception
 * before falling back on the general one.
 */
#include "link/StatusFormat.h"

#include <fmt/printf.h>

#include "texts/StepFunctionTexts.h"

namespace kalvent {

namespace {

// The name lookups return references, so the case without a name needs an object that outlives the
// call.
const std::u16string& Empty() {
    static const std::u16string empty;
    return empty;
}

constexpr int kShowerFunction = 12;

}  // namespace

ValueScale AnalogChannelScale(int channel) {
    return channel < 4 ? ValueScale::Hundredths : ValueScale::Tenths;
}

double ScaledValue(std::int32_t raw, ValueScale scale) {
    return static_cast<double>(raw) / (scale == ValueScale::Hundredths ? 100.0 : 10.0);
}

std::string FormatValue(std::int32_t raw, ValueScale scale, ValuePlace place) {
    const double v = ScaledValue(raw, scale);
    const bool hundredths = scale == ValueScale::Hundredths;
    if (place == ValuePlace::NumberDisplay)
        return fmt::sprintf(hundredths ? "%3.2f" : "%3.1f", v);
    // Raw 2345 gives " 23.45" in hundredths and "  234.5" in tenths. The number display's minimum
    // width of 3 never pads, since even "0.0" fills it.
    return fmt::sprintf(hundredths ? "%6.2f" : "%7.1f", v);
}

std::string FormatTime(int hours, int minutes, int seconds) {
    return fmt::sprintf("%3d:%02d:%02d", hours, minutes, seconds);
}

std::string StepTimeText(const StatusRecord& s) {
    return FormatTime(s.stepHours, s.stepMinutes, s.stepSeconds);
}
std::string WaitTimeText(const StatusRecord& s) {
    return FormatTime(s.waitHours, s.waitMinutes, s.waitSeconds);
}

std::string BatchNumberText(std::int32_t batch) {
    return fmt::sprintf("BNr: %d", batch);
}
std::string ProductNumberText(std::int32_t product) {
    return fmt::sprintf("PNr: %d", product);
}

const std::u16string& FunctionName(const TextStore& texts, int kind, int function) {
    if (function < 0)
        return Empty();
    if (kind >= 0 && kind <= 7 && function < 16)
        return FunctionRowText(texts, kToka4700Functions, kind, function);
    if (kind >= 8 && kind <= 15 && function < 16)
        return FunctionRowText(texts, kToka4700KlimaFunctions, kind - 8, function);
    // Each table counts its rows from 0, hence the subtraction: kind 18 reads row 2. Rows here end
    // at function 9, not 15.
    if (kind >= 16 && kind <= 23 && function < 10)
        return FunctionRowText(texts, kToka2700Functions, kind - 16, function);
    return Empty();
}

const std::u16string& RecorderFunctionName(const TextStore& texts, int kind, const StatusRecord& s) {
    if (kind >= 0 && kind <= 7 && s.stepFunction == kShowerFunction && (s.stepFlags & 0x01) != 0) {
        return texts.Get(Toka4700FunctionText::IntervalShower);
    }
    return FunctionName(texts, kind, s.stepFunction);
}

// Automatic mode refuses every set; an input mode refuses only the set it edits, so relay input
// still lets calibration data through.
bool ParameterTransferRefused(ParameterSet set, std::uint8_t m) {
    if (m == mode::kAutomatic)
        return true;
    switch (set) {
        case ParameterSet::Installation:
            return m == mode::kInstallationInput;
        case ParameterSet::Calibration:
            return m == mode::kCalibrationInput || m == mode::kCalibrationInput2;
        case ParameterSet::Relay:
            return m == mode::kRelayInput;
    }
    return false;
}

}  // namespace kalvent
