#pragma once

#include <array>
#include <string>

#include "texts/TextStore.h"

namespace kalvent {

// The texts a step row is built from and compared with: the function names of one group and the
// option texts (advance, humidity mode, delta mode, shower) of the model, taken from the text
// store once per list fill. Rows are compared with the loaded texts, so an edited language file
// changes both directions alike.
struct StepTexts {
    std::array<std::u16string, 16> functions{};  // the Toka 2700 uses 0..9
    int functionCount = 16;
    std::array<std::u16string, 20> options{};  // TxtTK4Frt or TxtTK2Frt

    // group: installation type 0..7 (Toka 4700), type - 8 (Klima), type - 16 (Toka 2700).
    static StepTexts Toka4700(const TextStore& texts, int group);
    static StepTexts Klima(const TextStore& texts, int group);
    static StepTexts Toka2700(const TextStore& texts, int group);
};

// The shower function of the large layout (Toka 4700): the only function whose steps show the
// shower list and keep a shower flag (bit 0: interval shower).
inline constexpr int kLargeShowerFunction = 12;

// Toka 2700 group of an installation type: 16..23 give 0..7, anything else 0.
int Toka2700Group(int installationType);
// The function that shows "Dauerdusche" in a Toka 2700 row of this group; -1 for none.
int Toka2700ShowerFunction(int group);

}  // namespace kalvent
