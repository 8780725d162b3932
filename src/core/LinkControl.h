#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace kalvent {

inline constexpr int kThreadSlots = 36;
inline constexpr int kGatewaySlot = 24;
inline constexpr int kSupervisorSlot = 27;

// Link and transfer control shared by the user-interface thread, the supervisor and the channels.
// Every field is atomic: flags and counters are set and cleared with single atomic operations.
struct LinkControl {
    // Program transfer control (one transfer in the whole plant at a time).
    std::atomic<std::int32_t> transferDone{0};
    std::atomic<std::int32_t> transferActive{0};
    std::atomic<std::int8_t> transferInstallation{-1};
    std::atomic<std::int8_t> transferDirection{-1};  // 0 download, 1 upload
    std::atomic<std::int8_t> transferPhase{0};
    std::atomic<std::int8_t> transferOrigin{0};  // 1 Toka 4700, 2 Klima, 3 Toka 2700 editor
    std::atomic<std::int16_t> nextBlock{0};
    std::atomic<std::int32_t> blocksShown{0};

    std::atomic<std::int32_t> stopAll{0};
    std::array<std::atomic<std::int32_t>, kThreadSlots> threadRunning{};
    std::array<std::atomic<std::int32_t>, kThreadSlots> threadStop{};
    std::atomic<std::int32_t> linkState{0};  // 0 initialise, 1 start channels, 2 running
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
