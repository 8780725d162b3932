#pragma once

#include <cstdint>
#include <string>

#include "core/ControllerProtocol.h"
#include "core/StatusRecord.h"
#include "link/LinkEvents.h"
#include "texts/TextStore.h"

namespace kalvent {

// How the consumers of the status record (overview, number displays, recorder, graph, pages)
// turn the raw values into what they show. The link stores values raw; these rules are shared so
// that every view shows a value the same way.

enum class ValueScale { Hundredths, Tenths };
enum class ValuePlace { Overview, NumberDisplay, CalibrationPage };

// analogValue channels 0..3 are hundredths of a degree, 4..7 tenths.
ValueScale AnalogChannelScale(int channel);
double ScaledValue(std::int32_t raw, ValueScale scale);
// "%6.2f" / "%7.1f" in the overview and on the calibration pages, "%3.2f" / "%3.1f" in the number
// displays.
std::string FormatValue(std::int32_t raw, ValueScale scale, ValuePlace place);

// Hours in a field of three: "%3d:%02d:%02d" ("  1:05:09").
std::string FormatTime(int hours, int minutes, int seconds);
std::string StepTimeText(const StatusRecord& s);
std::string WaitTimeText(const StatusRecord& s);

std::string BatchNumberText(std::int32_t batch);      // "BNr: %d"
std::string ProductNumberText(std::int32_t product);  // "PNr: %d"

// Name of step function `function` for an installation of kind 0..23 (kToka4700Functions for
// kinds 0..7, kToka4700KlimaFunctions for 8..15, kToka2700Functions for 16..23). A kind that is not
// configured, or a code beyond the row, has no name: the empty text, never another type's entry.
const std::u16string& FunctionName(const TextStore& texts, int kind, int function);
// The recorder's variant: on the Toka 4700 the shower step (12) with the interval bit of stepFlags
// set is named Toka4700FunctionText::IntervalShower.
const std::u16string& RecorderFunctionName(const TextStore& texts, int kind, const StatusRecord& s);

// A PC -> controller transfer of the set is refused ("Parametereingabe oder Automatik aktiv!",
// MainText::ParameterEntryOrAutomatic) while the controller edits that set itself or runs a
// program.
bool ParameterTransferRefused(ParameterSet set, std::uint8_t operatingMode);

// programState 3 = a program runs; 0 or 9 = none / ended.
inline bool ProgramRunning(const StatusRecord& s) {
    return s.programState == 3;
}
inline bool ProgramEnded(const StatusRecord& s) {
    return s.programState == 0 || s.programState == 9;
}

}  // namespace kalvent
