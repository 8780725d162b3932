#pragma once

#include <array>
#include <cstdint>

namespace kalvent {

// What a simulated controller keeps, in the layouts its blocks travel in. A controller uses the
// areas of its family; the others stay unused.
struct SimMemory {
    // Toka 4700 / 4700 Klima program memory: 100 headers of 8 bytes, 2025 order entries, 2025
    // step slots of 12 bytes; names are kept as they travel, 100 x 25 bytes.
    std::array<std::uint8_t, 800> headers4700{};
    std::array<std::uint8_t, 4050> order4700{};
    std::array<std::uint8_t, 24300> slots4700{};
    std::array<std::uint8_t, 2500> names4700{};
    // Toka 2700: 100 headers of 4 bytes, 100 x 9 steps of 8 bytes.
    std::array<std::uint8_t, 400> headers2700{};
    std::array<std::uint8_t, 7200> steps2700{};
    // Parameter sets as the wire carries them.
    std::array<std::uint8_t, 50> installation4700{};
    std::array<std::uint8_t, 64> calibration4700{};
    std::array<std::uint8_t, 82> relay4700{};
    std::array<std::uint8_t, 22> installation2700{};
    std::array<std::uint8_t, 32> calibration2700{};
    std::array<std::uint8_t, 22> relay2700{};
};

inline constexpr int kSimPrograms = 100;
inline constexpr int kSimOrderEntries = 2025;
inline constexpr int kSimSlotSize = 12;
inline constexpr int kSimSteps2700 = 9;
inline constexpr int kSimStepSize2700 = 8;
inline constexpr std::uint16_t kSimOrderUnused = 0x55AA;
inline constexpr std::uint8_t kSimFreeSlot = 0xC3;

}  // namespace kalvent
