#pragma once

#include <cstdint>
#include <span>

#include "platform/RuntimeSettings.h"

namespace kalvent {

// What the PC knows of the controllers beyond the frame layouts: which controller answers, in
// which mode it is, how a whole-memory program transfer is cut into blocks, and where on the
// plant network each controller is reached.

// controllerVariant, byte 7 of every answer. The small controller reports its own code; among
// the 4700 family some variants keep program names and some report their temperatures on other
// channels.
inline constexpr std::uint8_t kVariantToka2700 = 5;

// The Toka 2700: its own program layout (program store PROGRAM<n>.PG1) and its own parameter
// codes, whichever page started the request.
constexpr bool IsToka2700(int variant) {
    return variant == kVariantToka2700;
}
// A 4700-family controller that keeps the names of its programs, sent as a last block group.
constexpr bool KeepsProgramNames(int variant) {
    return variant == 2 || variant == 6;
}
// A controller whose core, second smoke generator and catalyst temperatures stand in other
// channels of the analogue values.
constexpr bool AlternateChannels(int variant) {
    return variant == 2 || variant == 4 || IsToka2700(variant) || variant == 6;
}

// operatingMode, byte 25 of every answer.
namespace mode {
inline constexpr std::uint8_t kInstallationInput = 0x11;
inline constexpr std::uint8_t kRelayInput = 0x12;
inline constexpr std::uint8_t kCalibrationInput = 0x13;
inline constexpr std::uint8_t kCalibrationInput2 = 0x14;
inline constexpr std::uint8_t kProgramInput = 0x20;
inline constexpr std::uint8_t kAutomatic = 0x50;  // a program runs
}  // namespace mode

// A program download is refused while the controller edits its programs itself or runs one.
constexpr bool ProgramDownloadRefused(std::uint8_t operatingMode) {
    return operatingMode == mode::kProgramInput || operatingMode == mode::kAutomatic;
}

// Blocks of each program area. A whole-memory transfer moves the areas one after the other, each
// area a block group: headers, step order, step slots and (where kept) names on the 4700 family,
// headers and steps on the Toka 2700.
struct AreaBlocks4700 {
    int headers, stepOrder, stepSlots, names;
};
struct AreaBlocks2700 {
    int headers, steps;
};
inline constexpr AreaBlocks4700 kBlocks4700{.headers = 10, .stepOrder = 81, .stepSlots = 405, .names = 20};
inline constexpr AreaBlocks2700 kBlocks2700{.headers = 4, .steps = 90};

// The block counts of the groups a whole-memory transfer moves for a controller variant, in the
// order they are sent (TransferPhase).
std::span<const int> TransferGroups(int variant);
// Blocks of the whole transfer: 94 for a Toka 2700, 516 for a 4700 that keeps names, 496 else.
int TransferBlocks(int variant);

// Addresses on the plant network, <network>.<octet>: the controllers reached directly have
// octets RuntimeSettings::kFirstControllerOctet .. kLastDirectOctet, installation i the i-th of
// them; the gateway reaches the others by their ARCNET address, counting down from the first
// installation's.
inline constexpr int kLastDirectOctet = 124;
inline constexpr int kGatewayOctet = 125;
inline constexpr int kFirstArcnetAddress = 253;

constexpr int DirectOctet(int installation) {
    return RuntimeSettings::kFirstControllerOctet + installation;
}
constexpr int ArcnetAddress(int installation) {
    return kFirstArcnetAddress - installation;
}

}  // namespace kalvent
