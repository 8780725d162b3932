#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtProgHead_1: the headings of the program editor's step table, one for each
// column in column order. Values are the language file's numbers.
enum class StepColumnText : int {
    Step = 0,
    Chamber,
    RelativeHumidity,
    Core,
    Time,
    DeltaTemp,
    Function,
    Advance,
    Humidity,
    DeltaF,
    Shower,
};

constexpr Section SectionOf(StepColumnText) {
    return Section::TxtProgHead_1;
}

// The heading of step-table column 0..10.
constexpr StepColumnText StepColumnHeading(int column) {
    return static_cast<StepColumnText>(column);
}

}  // namespace kalvent
