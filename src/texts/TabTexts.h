#pragma once

#include <string>
#include <string_view>

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtTab: the captions of the sheets' tabs. The three model sheets have a row of
// eight entries each, in the order of their pages (the last two have no page); the system
// sheet's entries follow. Values are the language file's numbers; the model tabs are those of
// the first sheet.
enum class TabText : int {
    Programs = 0,
    Protocols = 1,
    RelayParameters = 2,
    InstallationParameters = 3,
    CalibrationParameters = 4,
    InputsAndOutputs = 5,
    SpareTab6 = 6,  // named by the language file, shown on no page
    SpareTab7 = 7,
    InstallationSetup = 24,
    Events = 25,
    DatabaseSetup = 26,
    Alarms = 27,
};

constexpr Section SectionOf(TabText) {
    return Section::TxtTab;
}

inline constexpr int kTabTextsPerSheet = 8;

// The caption of a model sheet's tab: sheet 1..3, tab one of the first sheet's row (Programs ..
// SpareTab7).
constexpr TabText ModelSheetTab(int sheet, TabText tab) {
    return static_cast<TabText>(kTabTextsPerSheet * (sheet - 1) + EntryNumber(tab));
}

// The caption of a system sheet tab whose page came later than many language files: such a file
// leaves the entry empty or at its placeholder "Sheet 4 Tab <k>", and the page's own caption
// (the built-in default) stands instead.
std::u16string SystemTabCaption(std::u16string_view text, TabText tab, std::u16string_view caption);

}  // namespace kalvent
