#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/StatusRecord.h"
#include "link/LinkEvents.h"

namespace kalvent {

// The datagram layout both ends of the controller link agree on. The PC (channels) and the
// controller simulator share these definitions so that they cannot drift apart.
namespace frame {

inline constexpr int kRequestLength = 350;
inline constexpr int kBufferSize = 1024;  // largest datagram either side reads

inline constexpr std::uint8_t kHead0 = 0x30;
inline constexpr std::uint8_t kHead1 = 0xA5;
inline constexpr std::uint8_t kTail0 = 0x55;
inline constexpr std::uint8_t kTail1 = 0xAA;

// Request and answer header (same positions in both directions).
inline constexpr int kCommandOffset = 2;
inline constexpr int kAddressOffset = 3;
inline constexpr int kBlockOffset = 4;  // u16 little-endian
inline constexpr int kRequestPayloadOffset = 38;
inline constexpr int kRequestPayloadCapacity = 310;
inline constexpr int kTailOffset = 348;

// Answer: bytes 2..87 are the status header, the payload follows.
inline constexpr int kStatusOffset = 2;
inline constexpr int kStatusLength = 86;
inline constexpr int kAnswerPayloadOffset = 88;

}  // namespace frame

// Command codes of byte 2.
namespace cmd {
inline constexpr std::uint8_t kStatusPoll = 0x00;
inline constexpr std::uint8_t kWriteInstallation4700 = 0x11;
inline constexpr std::uint8_t kReadInstallation4700 = 0x12;
inline constexpr std::uint8_t kWriteCalibration4700 = 0x13;
inline constexpr std::uint8_t kReadCalibration4700 = 0x14;
inline constexpr std::uint8_t kWriteRelay4700 = 0x15;
inline constexpr std::uint8_t kReadRelay4700 = 0x16;
inline constexpr std::uint8_t kWriteHeaders4700 = 0x21;
inline constexpr std::uint8_t kWriteStepOrder4700 = 0x22;
inline constexpr std::uint8_t kWriteStepSlots4700 = 0x23;
inline constexpr std::uint8_t kReadHeaders4700 = 0x24;
inline constexpr std::uint8_t kReadStepOrder4700 = 0x25;
inline constexpr std::uint8_t kReadStepSlots4700 = 0x26;
inline constexpr std::uint8_t kWriteNames4700 = 0x27;
inline constexpr std::uint8_t kReadNames4700 = 0x28;
inline constexpr std::uint8_t kWriteInstallation2700 = 0x31;
inline constexpr std::uint8_t kReadInstallation2700 = 0x32;
inline constexpr std::uint8_t kWriteCalibration2700 = 0x33;
inline constexpr std::uint8_t kReadCalibration2700 = 0x34;
inline constexpr std::uint8_t kWriteRelay2700 = 0x35;
inline constexpr std::uint8_t kReadRelay2700 = 0x36;
inline constexpr std::uint8_t kWriteHeaders2700 = 0x41;
inline constexpr std::uint8_t kWriteSteps2700 = 0x43;
inline constexpr std::uint8_t kReadHeaders2700 = 0x44;
inline constexpr std::uint8_t kReadSteps2700 = 0x46;
}  // namespace cmd

// The memory areas that program block commands move.
enum class ProgramArea : std::uint8_t {
    Headers4700,
    StepOrder4700,
    StepSlots4700,
    Names4700,
    Headers2700,
    Steps2700,
};

struct InstallationRecord;

// The bytes of a program area in an installation record's image.
std::span<std::uint8_t> ProgramAreaBytes(InstallationRecord& r, ProgramArea area);
std::span<const std::uint8_t> ProgramAreaBytes(const InstallationRecord& r, ProgramArea area);

struct AreaLayout {
    int blockSize;      // bytes of one block in the PC image
    int blockCount;     // blocks in the area
    int wireBlockSize;  // bytes of one block in a frame (names: 5 x 25 instead of 5 x 26)
};

AreaLayout LayoutOf(ProgramArea area);

inline constexpr int kNamesPerBlock = 5;
inline constexpr int kNameImageLength = 26;  // 25 characters and a terminating 0
inline constexpr int kNameWireLength = 25;

// Sizes of the parameter images (wire layout).
inline constexpr int kInstallationImage4700 = 50;
inline constexpr int kCalibrationImage4700 = 64;
inline constexpr int kRelayImage4700 = 82;
inline constexpr int kInstallationImage2700 = 22;
inline constexpr int kCalibrationImage2700 = 32;
inline constexpr int kRelayImage2700 = 22;

enum class CommandKind : std::uint8_t { Poll, ParameterWrite, ParameterRead, BlockWrite, BlockRead };

// One row of the command table.
struct CommandInfo {
    std::uint8_t code;
    CommandKind kind;
    ParameterSet set;    // parameter commands only
    bool toka2700;       // parameter commands: the Toka 2700 set
    ProgramArea area;    // block commands only
    int requestPayload;  // bytes the request carries at offset 38
    int answerPayload;   // bytes the answer must carry from offset 88 to be stored
};

// The row of a code, or nullptr for a code outside the table (sent header-only, answer stores
// only the status header).
const CommandInfo* FindCommand(std::uint8_t code);
std::span<const CommandInfo> CommandTable();

// Status header of an answer frame (bytes 2..87), shared by the parser and the simulator.
// `frame` must hold at least kAnswerPayloadOffset bytes.
void EncodeStatus(const StatusRecord& status, std::span<std::uint8_t> frame);
StatusRecord DecodeStatus(std::span<const std::uint8_t> frame);

// Header fields of a frame as the controller reads a request.
struct RequestHeader {
    std::uint8_t command = 0;
    std::uint8_t address = 0;
    std::uint16_t block = 0;
};
bool HasHead(std::span<const std::uint8_t> frame);
bool HasTail(std::span<const std::uint8_t> frame);
RequestHeader ReadRequestHeader(std::span<const std::uint8_t> frame);

// Writes head, command, address, block and tail of a 350-byte request into `frame` (at least
// kRequestLength bytes; the caller has zeroed it).
void WriteRequestHeader(std::span<std::uint8_t> frame, const RequestHeader& header);

// Little-endian helpers.
inline std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline void WriteU16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace kalvent
