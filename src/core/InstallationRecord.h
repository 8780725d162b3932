#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/LinkFreshness.h"
#include "core/Published.h"
#include "core/StatusRecord.h"

namespace kalvent {

// Byte images of the controller memory areas, as the frames move them block by block.
struct ProgramImage4700 {
    std::array<std::uint8_t, 800> programHeaders{};  // 10 blocks of 80
    std::array<std::uint8_t, 4050> stepOrder{};      // 81 blocks of 50
    std::array<std::uint8_t, 24300> stepSlots{};     // 405 blocks of 60
    std::array<std::uint8_t, 2600> programNames{};   // 20 blocks of 5 x 26 (25 on the wire)
};

struct ProgramImage2700 {
    std::array<std::uint8_t, 400> programHeaders{};  // 4 blocks of 100
    std::array<std::uint8_t, 7200> steps{};          // 90 blocks of 80
};

struct ParameterImages {
    std::array<std::uint8_t, 50> installation4700{};
    std::array<std::uint8_t, 64> calibration4700{};  // 32 x s16
    std::array<std::uint8_t, 82> relay4700{};        // 80 table bytes + 2 check bytes
    std::array<std::uint8_t, 22> installation2700{};
    std::array<std::uint8_t, 32> calibration2700{};  // 16 x s16
    std::array<std::uint8_t, 22> relay2700{};        // 20 table bytes + 2 check bytes
};

// Everything the PC keeps per installation. The channel serving the installation is the only
// writer of the status, pendingCommand after an answer and the images while a transfer runs;
// whole-image copies by other threads take Context::blockLock.
struct InstallationRecord {
    Published<StatusRecord> status;
    std::atomic<std::uint8_t> pendingCommand{0};
    std::atomic<std::uint16_t> pendingBlock{0};
    // Bits set by the parameter pages, cleared by the channel (fetch_or / fetch_and).
    std::atomic<std::uint8_t> parameterRequest{0};
    // 1 while the channel thread of the installation runs a polling cycle.
    std::atomic<std::int32_t> channelRunning{0};
    // Whether the status above is still live or the controller stopped answering.
    LinkFreshness link;

    ProgramImage4700 program4700;
    ProgramImage2700 program2700;
    ParameterImages parameters;
};

}  // namespace kalvent
