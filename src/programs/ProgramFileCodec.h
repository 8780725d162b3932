#pragma once

#include <cstdint>

namespace kalvent {

enum class TemperatureUnit { Celsius = 0, Fahrenheit = 1 };

// Conversions shared by the program images: the nibble character codec of program files and the
// temperature unit. Stateless; the unit is the caller's (the application setting).
class ProgramFileCodec {
  public:
    // Stored whole degrees Celsius to the value shown. A stored 0 stays 0 in both units.
    static unsigned ToDisplayTemp(unsigned stored, TemperatureUnit unit);
    // Entered value to whole degrees Celsius; in Fahrenheit 32 and below store 0.
    static unsigned FromInputTemp(unsigned entered, TemperatureUnit unit);

    // Every nibble becomes the character 0x30 + nibble ("0".."9", ":".."?"), most significant first.
    static void EncodeWord(std::uint16_t value, char* out4);
    static void EncodeByte(std::uint8_t value, char* out2);
    // Only the low four bits of each character count, so any byte decodes to something.
    static std::uint16_t DecodeWord(const char* in4);
    static std::uint8_t DecodeByte(const char* in2);
};

}  // namespace kalvent
