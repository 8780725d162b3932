#pragma once

#include <cstdint>
#include <span>

#include "core/InstallationRecord.h"
#include "plant/Context.h"

namespace kalvent {

// Fills `out` with the request frame of the record: pendingCommand, the controller address,
// pendingBlock and the payload the command carries. `out` must hold at least 350 bytes; it is
// cleared first. Returns the frame length, always 350 (0 if `out` is too small).
int BuildRequest(const InstallationRecord& record, std::uint8_t controllerAddress,
                 std::span<std::uint8_t> out);

// The same for installation i of the context; the payload copy takes the block lock, because the
// pages write the parameter images and the transfer dialog the program images.
int BuildRequest(Context& ctx, int installation, std::span<std::uint8_t> out);

}  // namespace kalvent
