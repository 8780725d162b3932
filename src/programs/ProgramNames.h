#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "programs/ProgramFileFormat.h"

namespace kalvent {

// The 100 program names of an image: 25 UTF-16 units and a terminator each. Files and frames
// carry only the low byte of each unit (ISO 8859-1).
class ProgramNames {
  public:
    ProgramNames() { Reset(); }

    // Every name "***" followed by 22 blanks.
    void Reset();
    // The name up to its terminator.
    std::u16string Get(int program) const;
    // Cut to 25 units; the rest of the entry is zeroed.
    void Set(int program, std::u16string_view name);
    // As the editor lists it: a name of 25 blanks shows as "***" and 22 blanks.
    std::u16string Shown(int program) const;

    // The 25 stored units of the name as bytes (low 8 bits), terminator not included.
    void ToBytes(int program, std::uint8_t* out25) const;
    // Each byte becomes the character with that code; the terminator is appended.
    void FromBytes(int program, const std::uint8_t* in25);

    bool operator==(const ProgramNames&) const = default;

  private:
    std::array<std::array<char16_t, kNameChars + 1>, kPrograms> names_{};
};

}  // namespace kalvent
