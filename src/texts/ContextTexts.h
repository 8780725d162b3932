#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtContext: the context menus of the program editor and the trend graph, the
// temperature unit and the link notices. Values are the language file's numbers.
enum class ContextText : int {
    InsertStep = 0,
    DeleteStep = 1,
    CancelStepMenu = 2,
    BackgroundColour = 3,
    LineColour = 4,
    // The three curves, in this order.
    Chamber = 5,
    Core = 6,
    Humidity = 7,
    DisplayOrder = 8,
    AllAlways = 9,
    Alternating = 10,
    // One curve only, in the curves' order.
    ChamberOnly = 11,
    CoreOnly = 12,
    HumidityOnly = 13,
    TemperatureUnit = 14,
    Celsius = 15,
    Fahrenheit = 16,
    CancelGraphMenu = 17,
    NoConnectionSince = 18,         // "%02d" hours, minutes and seconds
    RunningWithoutConnection = 19,  // "%s" the installations
};

constexpr Section SectionOf(ContextText) {
    return Section::TxtContext;
}

}  // namespace kalvent
