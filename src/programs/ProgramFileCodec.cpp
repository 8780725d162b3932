/*
 * Translates between the values of an image and their outside forms: temperatures to and from the
 * shown unit, and numbers to and from characters that carry four bits each.
 */
#include "programs/ProgramFileCodec.h"

namespace kalvent {

unsigned ProgramFileCodec::ToDisplayTemp(unsigned stored, TemperatureUnit unit) {
    if (unit != TemperatureUnit::Fahrenheit || stored == 0)
        return stored;
    // Integer arithmetic in tenths, with 5 added to round to the nearest degree: 37 gives 671 / 10
    // = 67, plus 32 is 99.
    return static_cast<unsigned>((static_cast<unsigned long long>(stored) * 18 + 5) / 10 + 32);
}

unsigned ProgramFileCodec::FromInputTemp(unsigned entered, TemperatureUnit unit) {
    if (unit != TemperatureUnit::Fahrenheit)
        return entered;
    // Without this test the unsigned subtraction below would wrap around for values under 32.
    if (entered <= 32)
        return 0;
    // The 45 is half the divisor and rounds: 99 gives (67 * 50 + 45) / 90 = 37, the value that is
    // shown as 99.
    return static_cast<unsigned>((static_cast<unsigned long long>(entered - 32) * 50 + 45) / 90);
}

void ProgramFileCodec::EncodeWord(std::uint16_t value, char* out4) {
    // The shift runs 12, 8, 4, 0, so 0x1A2F becomes "1:2?".
    for (int k = 0; k < 4; ++k)
        out4[k] = static_cast<char>(0x30 + ((value >> (12 - 4 * k)) & 0x0F));
}

void ProgramFileCodec::EncodeByte(std::uint8_t value, char* out2) {
    out2[0] = static_cast<char>(0x30 + (value >> 4));
    out2[1] = static_cast<char>(0x30 + (value & 0x0F));
}

std::uint16_t ProgramFileCodec::DecodeWord(const char* in4) {
    unsigned v = 0;
    for (int k = 0; k < 4; ++k)
        v = (v << 4) | (static_cast<unsigned char>(in4[k]) & 0x0Fu);
    return static_cast<std::uint16_t>(v);
}

std::uint8_t ProgramFileCodec::DecodeByte(const char* in2) {
    return static_cast<std::uint8_t>(((static_cast<unsigned char>(in2[0]) & 0x0Fu) << 4) |
                                     (static_cast<unsigned char>(in2[1]) & 0x0Fu));
}

}  // namespace kalvent
