/*
 * Moves the requests of the parameter pages into the record's single command slot, choosing the
 * code by the controller family in the last stored status. Request bits stay set while a command
 * is pending, so a later call can take them.
 */
#include "link/DispatchParameterRequest.h"

#include <array>

#include "core/ControllerProtocol.h"
#include "link/Frame.h"

namespace kalvent {

namespace {

struct Mapping {
    std::uint8_t bit;
    std::uint8_t code4700;
    std::uint8_t code2700;
};

constexpr std::array<Mapping, 6> kOrder{{
    {request::kWriteInstallation, cmd::kWriteInstallation4700, cmd::kWriteInstallation2700},
    {request::kReadInstallation, cmd::kReadInstallation4700, cmd::kReadInstallation2700},
    {request::kWriteCalibration, cmd::kWriteCalibration4700, cmd::kWriteCalibration2700},
    {request::kReadCalibration, cmd::kReadCalibration4700, cmd::kReadCalibration2700},
    {request::kWriteRelay, cmd::kWriteRelay4700, cmd::kWriteRelay2700},
    {request::kReadRelay, cmd::kReadRelay4700, cmd::kReadRelay2700},
}};

// Union of the six request bits; 0x08 and 0x80 lie outside it and survive the clear.
constexpr std::uint8_t kAllBits = 0x77;

}  // namespace

void DispatchParameterRequest(InstallationRecord& r) {
    if (r.pendingCommand.load() != 0)
        return;
    if ((r.parameterRequest.load() & kAllBits) == 0)
        return;
    const bool toka2700 = IsToka2700(r.status.Load().controllerVariant);
    // One atomic clear of all request bits: a bit a page sets after this is kept for the next answer.
    const std::uint8_t taken = r.parameterRequest.fetch_and(static_cast<std::uint8_t>(~kAllBits));
    std::uint8_t command = 0;
    // No break, so a later row overrides an earlier one: taken = 0x21 first gives 0x11, then 0x14
    // (0x31, then 0x34 on a Toka 2700).
    for (const auto& m : kOrder) {
        if (taken & m.bit)
            command = toka2700 ? m.code2700 : m.code4700;
    }
    if (command != 0)
        r.pendingCommand.store(command);
}

}  // namespace kalvent
