#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtStatus that label the rows of the main window's overview of an installation.
// Values are the language file's numbers.
enum class OverviewText : int {
    Program = 0,
    Step = 1,
    Function = 2,
    DeltaT = 3,
    ChamberSetpoint = 4,
    CoreSetpoint = 5,
    HumiditySetpoint = 6,
    CatalystTemperature = 9,
    SmokeTemperature1 = 10,
    SmokeTemperature2 = 11,
};

constexpr Section SectionOf(OverviewText) {
    return Section::TxtStatus;
}

}  // namespace kalvent
