#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The option texts of a step (TxtTK4Frt, for the Toka 4700 and the Toka 4700 Klima): how it
// advances, its humidity and delta modes and its shower, each list in the order of its codes.
// Values are the language file's numbers.
enum class AdvanceText : int {
    TimeDependent = 0,
    CoreRising,
    CoreFalling,
    ChamberRising,
    ChamberFalling,
    HumidityRising,
    HumidityFalling,
    NoHumidityMode = 7,
    HumidityControl,
    HumidityInterval,
    NoDeltaMode = 10,
    DeltaT,
    FValue,
    NoShower = 13,
    ContinuousShower,
    IntervalShower,
};

constexpr Section SectionOf(AdvanceText) {
    return Section::TxtTK4Frt;
}

// The same for the Toka 2700 (TxtTK2Frt).
enum class Toka2700AdvanceText : int {
    TimeDependent = 0,
    CoreRising,
    CoreFalling,
    ChamberRising,
    ChamberFalling,
    NoHumidityMode = 5,
    HumidityInterval,
    NoDeltaMode = 7,
    DeltaT,
    FValue,
    NoShower = 13,
    ContinuousShower,
};

constexpr Section SectionOf(Toka2700AdvanceText) {
    return Section::TxtTK2Frt;
}

}  // namespace kalvent
