#pragma once

#include <array>
#include <cstdint>

namespace kalvent {

// One step of the small layout (Toka 2700), 8 bytes in memory, file and frame.
struct SmallStep {
    static constexpr int kSize = 8;
    static constexpr std::uint8_t kEditedBit = 0x80;  // set on every step stored from a row

    std::uint8_t functionAndHumidity = 0;  // bits 0..3 function 0..9, bits 4..7 humidity level
    std::uint8_t minutes = 0;
    std::uint8_t hours = 0;
    std::uint8_t chamberTemp = 0;
    std::uint8_t coreTemp = 0;
    std::uint8_t deltaTemp = 0;
    std::uint8_t free = 0;       // the controller's; the PC carries it
    std::uint8_t modeFlags = 0;  // bits 0..2 advance, bit 3 humidity interval, 4..5 delta mode

    int Function() const { return functionAndHumidity & 0x0F; }
    int HumidityLevel() const { return functionAndHumidity >> 4; }

    std::array<std::uint8_t, kSize> Bytes() const {
        return {functionAndHumidity, minutes, hours, chamberTemp, coreTemp, deltaTemp, free, modeFlags};
    }
    static SmallStep FromBytes(const std::uint8_t* b) {
        return {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]};
    }
    bool operator==(const SmallStep&) const = default;
};

}  // namespace kalvent
