#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtSystem that the program reads: the parameter, relay and input/output pages,
// the installation set-up table and their questions. Values are the language file's numbers.
enum class SystemText : int {
    InstallationParameters = 0,  // also the parameter list's name column
    RelayTable = 1,
    Number = 3,  // "Nr"
    Range = 4,
    Value = 5,
    NewValue = 6,
    Type = 7,
    InstallationName = 8,
    IpAddress = 9,
    Active = 10,
    Released = 11,
    Interface = 17,
    EthernetErrors = 19,
    QuestionCaption = 33,
    SaveParametersQuestion = 43,
    LoadParametersQuestion = 44,
    InitialiseParametersQuestion = 45,
    SendParametersQuestion = 46,
    FetchParametersQuestion = 47,
    Function = 48,  // the relay table's legend
    SaveSettingsQuestion = 50,
    LoadSettingsQuestion = 51,
    ReconnectQuestion = 52,

    // Titles of the input/output lists.
    Outputs1To24 = 54,
    Outputs25To35 = 55,
    Inputs1To10 = 56,
    State = 57,
    Outputs1To14 = 58,
    Inputs1And2 = 59,

    // The calibration page's analog inputs: the list, its columns and the channel names.
    AnalogChannels = 60,
    AnalogRaw = 61,
    AnalogActual = 62,
    ChamberTemperature = 63,
    HumidityTemperature = 64,
    CoreTemperature = 65,
    ReferenceChannel = 66,  // measured in hundredths
    SmokeTemperature1 = 67,
    SmokeTemperature2 = 68,
    CatalystTemperature = 69,
    ReferenceChannelTenths = 70,

    // Empty by default: the caption of a refusal, which a language file may give one.
    RefusalCaption = 77,
};

constexpr Section SectionOf(SystemText) {
    return Section::TxtSystem;
}

}  // namespace kalvent
