#pragma once

#include "core/InstallationRecord.h"

namespace kalvent {

// Parameter request bits set by the parameter pages (InstallationRecord::parameterRequest).
namespace request {
inline constexpr std::uint8_t kWriteInstallation = 0x01;
inline constexpr std::uint8_t kWriteCalibration = 0x02;
inline constexpr std::uint8_t kWriteRelay = 0x04;
inline constexpr std::uint8_t kReadInstallation = 0x10;
inline constexpr std::uint8_t kReadCalibration = 0x20;
inline constexpr std::uint8_t kReadRelay = 0x40;
}  // namespace request

// Turns the request bits of the record into its next command while nothing else is pending. The
// family comes from the last answer (variant 5 = Toka 2700). All set bits are taken in one atomic
// step; when several were set, the last one in the order 0x01, 0x10, 0x02, 0x20, 0x04, 0x40 wins
// and the others are dropped, as the controllers' pages have always behaved.
void DispatchParameterRequest(InstallationRecord& record);

}  // namespace kalvent
