#pragma once

namespace kalvent {

// Where the controller models' relay, input and parameter names stand in their sections.

// The Toka 4700 and the Toka 4700 Klima name their relays first (TxtTK4Outs, TxtTKKOuts), their
// inputs from this entry on.
inline constexpr int kToka4700FirstInputName = 40;

// The Toka 2700 lists (TxtTK2Par, TxtTK2ParSpan, TxtTK2Outs) hold a row of entries for each of
// its eight sub-types, row after row; a TxtTK2Outs row names the relays first, the inputs from
// place kToka2700FirstInputName on.
inline constexpr int kToka2700ListRow = 20;
inline constexpr int kToka2700FirstInputName = 16;

constexpr int Toka2700ListEntry(int subType, int place) {
    return kToka2700ListRow * subType + place;
}

}  // namespace kalvent
