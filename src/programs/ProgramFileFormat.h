#pragma once

#include <cstddef>

namespace kalvent {

// Both program file layouts: 60800 nibble-coded characters, no header, no line ends. The names sit
// at the same place in both, so the batch recorder can read a name without knowing the layout.
inline constexpr std::size_t kProgramFileSize = 60800;
inline constexpr std::size_t kProgramNamesOffset = 58300;
inline constexpr int kPrograms = 100;
inline constexpr int kNameChars = 25;

// Large layout (Toka 4700, 4700 Klima).
inline constexpr int kLargeSlots = 2025;
inline constexpr int kMaxStepsPerProgram = 99;
inline constexpr std::size_t kLargeDirectoryOffset = 0;
inline constexpr std::size_t kLargeOrderOffset = 1600;
inline constexpr std::size_t kLargeSlotsOffset = 9700;

// Small layout (Toka 2700).
inline constexpr int kSmallStepsPerProgram = 9;
inline constexpr std::size_t kSmallHeadersOffset = 0;
inline constexpr std::size_t kSmallStepsOffset = 800;
inline constexpr std::size_t kSmallFillerOffset = 15200;

}  // namespace kalvent
