#pragma once

#include <cstddef>

namespace kalvent {

// Where the PC-side parameter sets of installation i live inside the raw settings blocks of the
// context (MParameter.dat and RParameter.dat images). The parameter store views the same bytes.
inline constexpr std::size_t kInstallationSetOffset = 114;  // + 50 x i
inline constexpr std::size_t kInstallationSetSize = 50;
inline constexpr std::size_t kCalibrationSetOffset = 1314;  // + 64 x i (32 s16)
inline constexpr std::size_t kCalibrationSetSize = 64;
inline constexpr std::size_t kRelaySetSize = 80;  // RParameter.dat: + 80 x i
inline constexpr std::size_t kRelayColumnSize = 5;

inline constexpr std::size_t InstallationSetAt(int i) {
    return kInstallationSetOffset + kInstallationSetSize * static_cast<std::size_t>(i);
}
inline constexpr std::size_t CalibrationSetAt(int i) {
    return kCalibrationSetOffset + kCalibrationSetSize * static_cast<std::size_t>(i);
}
inline constexpr std::size_t RelaySetAt(int i) {
    return kRelaySetSize * static_cast<std::size_t>(i);
}

}  // namespace kalvent
