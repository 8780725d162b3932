#pragma once

#include <array>
#include <cstdint>

namespace kalvent {

// One step of the large layout (Toka 4700 and 4700 Klima), 12 bytes in memory, file and frame.
struct StepSlot {
    static constexpr std::uint8_t kFree = 0xC3;
    static constexpr int kSize = 12;

    std::uint8_t owner = 0;  // program 0..99, kFree when the slot is unused
    std::uint8_t function = 0;
    std::uint8_t minutes = 0;
    std::uint8_t hours = 0;
    std::uint8_t chamberTemp = 0;
    std::uint8_t coreTemp = 0;   // function 11 of the Toka 4700: partial time 1..10 min
    std::uint8_t humidity = 0;   // function 11: partial time 2..30 min
    std::uint8_t deltaTemp = 0;  // function 11: partial time 0..59 min
    std::uint8_t modeFlags = 0;  // bits 0..3 advance, 4..5 delta mode, 6..7 humidity mode
    std::uint8_t showerFlags = 0;
    std::uint8_t sum = 0;
    std::uint8_t negSum = 0;

    std::array<std::uint8_t, kSize> Bytes() const {
        return {owner,    function,  minutes,   hours,       chamberTemp, coreTemp,
                humidity, deltaTemp, modeFlags, showerFlags, sum,         negSum};
    }
    static StepSlot FromBytes(const std::uint8_t* b) {
        return {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11]};
    }
    // 8-bit sum of bytes 0..9.
    std::uint8_t ComputeSum() const {
        auto b = Bytes();
        unsigned s = 0;
        for (int k = 0; k < 10; ++k)
            s += b[static_cast<std::size_t>(k)];
        return static_cast<std::uint8_t>(s);
    }
    bool ChecksOk() const {
        std::uint8_t s = ComputeSum();
        return sum == s && negSum == static_cast<std::uint8_t>(0u - s);
    }
    void SetChecks() {
        sum = ComputeSum();
        negSum = static_cast<std::uint8_t>(0u - sum);
    }
    bool operator==(const StepSlot&) const = default;
};

}  // namespace kalvent
