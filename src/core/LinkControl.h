#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/ModelFamily.h"

namespace kalvent {

inline constexpr int kThreadSlots = 36;
inline constexpr int kGatewaySlot = 24;
inline constexpr int kSupervisorSlot = 27;

// The supervisor's start-up state machine, one step a second: every channel told to end, the
// channels of the table started, running. A channel that gives up sets it back to StartChannels,
// "Connect" to Initialise.
enum class LinkState : std::int32_t { Initialise, StartChannels, Running };

// Which way a program transfer moves the blocks: PC to controller, controller to PC.
enum class TransferDirection : std::int8_t { None = -1, Download = 0, Upload = 1 };

// The block group a program transfer moves, in the order they are sent, then Finished. The second
// group is the step order on the 4700 family and the whole steps on the Toka 2700; the Toka 2700
// has only the first two, a 4700 without program names no Names.
enum class TransferPhase : std::int8_t { Headers, Steps, StepSlots, Names, Finished };

// Link and transfer control shared by the user-interface thread, the supervisor and the channels.
// Every field is atomic: flags and counters are set and cleared with single atomic operations.
struct LinkControl {
    // Program transfer control (one transfer in the whole plant at a time).
    std::atomic<std::int32_t> transferDone{0};
    std::atomic<std::int32_t> transferActive{0};
    std::atomic<std::int8_t> transferInstallation{-1};
    std::atomic<TransferDirection> transferDirection{TransferDirection::None};
    std::atomic<TransferPhase> transferPhase{TransferPhase::Headers};
    std::atomic<ModelFamily> transferOrigin{};  // the editor of the last transfer; none (0) before
    std::atomic<std::int16_t> nextBlock{0};
    std::atomic<std::int32_t> blocksShown{0};

    std::atomic<std::int32_t> stopAll{0};
    std::array<std::atomic<std::int32_t>, kThreadSlots> threadRunning{};
    std::array<std::atomic<std::int32_t>, kThreadSlots> threadStop{};
    std::atomic<LinkState> linkState{LinkState::Initialise};
    std::atomic<std::uint8_t> userLevel{0};  // 0 nobody, 1..8 pass codes, 9 and 10 service codes

    static constexpr std::array<std::int32_t, 8> kDecimalWeights{1,     10,     100,     1000,
                                                                 10000, 100000, 1000000, 10000000};
    static constexpr std::array<const char*, 16> kNumberFormats{
        "%8.0f", "%7.1f", "%6.2f", "%5.3f", "%4.4f", "%3.5f", "%3.6f", "%3.7f",
        "%2.3f", "%3.2f", "%8.0f", "%7.1f", "%6.2f", "%5.3f", "%4.4f", "%3.5f"};
    static constexpr std::array<std::uint8_t, 8> kBitMasks{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    static constexpr int kReceiveTimeoutMs = 500;
    static constexpr int kReceiveBufferSize = 1024;
};

}  // namespace kalvent
