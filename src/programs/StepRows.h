#pragma once

#include <array>
#include <string>

#include "programs/ProgramFileCodec.h"
#include "programs/SmallStep.h"
#include "programs/StepSlot.h"
#include "programs/StepTexts.h"

namespace kalvent {

// One row of the step list: step, chamber, %RF, core, time, D-Temp, function, advance, humidity
// mode, delta mode, shower.
inline constexpr int kStepRowCells = 11;
using StepRow = std::array<std::u16string, kStepRowCells>;

// Record to row. The step number n goes into cell 0.
StepRow FormatRow4700(const StepSlot& step, int n, const StepTexts& texts, TemperatureUnit unit);
StepRow FormatRowKlima(const StepSlot& step, int n, const StepTexts& texts, TemperatureUnit unit);
StepRow FormatRow2700(const SmallStep& step, int n, const StepTexts& texts, int group, TemperatureUnit unit);

// Row to record: fills the buffer (owner and check bytes are left to StoreStep) and returns the
// step number of cell 0. Numbers are read as their leading digits and limited to 0..255, so a
// stray sign or a large number cannot wrap into an unrelated byte value.
int ParseRow4700(const StepRow& row, const StepTexts& texts, TemperatureUnit unit, StepSlot& buffer);
int ParseRowKlima(const StepRow& row, const StepTexts& texts, TemperatureUnit unit, StepSlot& buffer);
// The Toka 2700 row is parsed into the buffer as it stands: byte 6 and bit 6 of the mode keep
// their values. The installation type matters for type 17 (function 7 time rounding).
int ParseRow2700(const StepRow& row, const StepTexts& texts, TemperatureUnit unit, int installationType,
                 SmallStep& buffer);

}  // namespace kalvent
