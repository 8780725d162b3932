#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtTasten: the main window's buttons and the parameter pages' bottom row.
// Values are the language file's numbers.
enum class ButtonText : int {
    End = 0,
    // The sheet buttons, in sheet order 1..4.
    Toka4700Sheet = 1,
    Toka4700KlimaSheet = 2,
    Toka2700Sheet = 3,
    OrganisationSheet = 4,
    // The parameter pages' bottom row.
    Initialise = 11,
    Load = 12,
    Save = 13,
    Send = 14,   // "PC --> Toka"
    Fetch = 15,  // "Toka --> PC"
    Apply = 16,
};

constexpr Section SectionOf(ButtonText) {
    return Section::TxtTasten;
}

// The button of sheet 1..4.
constexpr ButtonText SheetButtonText(int sheet) {
    return static_cast<ButtonText>(EntryNumber(ButtonText::Toka4700Sheet) + sheet - 1);
}

}  // namespace kalvent
