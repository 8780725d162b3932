#pragma once

#include <string>

#include "texts/NamedText.h"
#include "texts/TextStore.h"

namespace kalvent {

// A step-function section: a row of function names for each of the eight sub-types of a model,
// row after row, so that function f of sub-type s is entry s x row length + f. Texts of the
// section's own follow the rows.
struct FunctionRows {
    Section section;
    int rowLength;

    constexpr int Entry(int subType, int function) const { return rowLength * subType + function; }
};

inline constexpr FunctionRows kToka4700Functions{Section::TxtTK4Fkt, 16};
inline constexpr FunctionRows kToka4700KlimaFunctions{Section::TxtTKKFkt, 16};
inline constexpr FunctionRows kToka2700Functions{Section::TxtTK2Fkt, 10};

inline const std::u16string& FunctionRowText(const TextStore& texts, FunctionRows rows, int subType,
                                             int function) {
    return texts.Get(rows.section, rows.Entry(subType, function));
}

// The texts of TxtTK4Fkt after its rows. Values are the language file's numbers.
enum class Toka4700FunctionText : int {
    IntervalShower = 130,   // the shower function while its interval flag is set
    SingleStep = 140,       // the program name of a protocol of a single step
    CleaningProgram = 141,  // the program name of a protocol of the cleaning program
};

constexpr Section SectionOf(Toka4700FunctionText) {
    return Section::TxtTK4Fkt;
}

}  // namespace kalvent
