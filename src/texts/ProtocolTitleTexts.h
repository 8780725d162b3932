#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtDiag1: the two title lines of a protocol file, "%s" standing for each
// column separator. Values are the language file's numbers.
enum class ProtocolTitleText : int {
    HeadTitles = 0,    // over the line of the installation, batch, date, time and program
    ColumnTitles = 1,  // over the data lines
};

constexpr Section SectionOf(ProtocolTitleText) {
    return Section::TxtDiag1;
}

}  // namespace kalvent
