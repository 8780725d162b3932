/*
 * Translates between raw datagram bytes and the values the link works with: command properties,
 * status records, request headers and program areas. A constant table tells for a command code how
 * many payload bytes travel each way and which parameter set or program area they belong to;
 * LayoutOf adds the block sizes of that area. Status encoding and decoding rely on the same fixed
 * offsets and must change together. No lock is taken here, so callers guard the record bytes they
 * reach through ProgramAreaBytes.
 */
#include "link/Frame.h"

#include <array>

#include "core/ControllerProtocol.h"
#include "core/InstallationRecord.h"

namespace kalvent {

namespace {

using K = CommandKind;
using P = ParameterSet;
using A = ProgramArea;

// Parameter rows carry a filler area and block rows a filler set, so check the kind before using
// either. Parameter writes list an answer payload because their answer is stored like that of a
// read; block writes list 0, so theirs updates only the status. Block read sizes must equal
// wireBlockSize in LayoutOf (125 for names): the answer's length is checked against this table,
// but the copy follows that layout.
constexpr std::array<CommandInfo, 25> kCommands{{
    {cmd::kStatusPoll, K::Poll, P::Installation, false, A::Headers4700, 0, 0},
    {cmd::kWriteInstallation4700, K::ParameterWrite, P::Installation, false, A::Headers4700, 50, 50},
    {cmd::kReadInstallation4700, K::ParameterRead, P::Installation, false, A::Headers4700, 0, 50},
    {cmd::kWriteCalibration4700, K::ParameterWrite, P::Calibration, false, A::Headers4700, 64, 64},
    {cmd::kReadCalibration4700, K::ParameterRead, P::Calibration, false, A::Headers4700, 0, 64},
    {cmd::kWriteRelay4700, K::ParameterWrite, P::Relay, false, A::Headers4700, 82, 82},
    {cmd::kReadRelay4700, K::ParameterRead, P::Relay, false, A::Headers4700, 0, 82},
    {cmd::kWriteHeaders4700, K::BlockWrite, P::Installation, false, A::Headers4700, 80, 0},
    {cmd::kWriteStepOrder4700, K::BlockWrite, P::Installation, false, A::StepOrder4700, 50, 0},
    {cmd::kWriteStepSlots4700, K::BlockWrite, P::Installation, false, A::StepSlots4700, 60, 0},
    {cmd::kReadHeaders4700, K::BlockRead, P::Installation, false, A::Headers4700, 0, 80},
    {cmd::kReadStepOrder4700, K::BlockRead, P::Installation, false, A::StepOrder4700, 0, 50},
    {cmd::kReadStepSlots4700, K::BlockRead, P::Installation, false, A::StepSlots4700, 0, 60},
    {cmd::kWriteNames4700, K::BlockWrite, P::Installation, false, A::Names4700, 125, 0},
    {cmd::kReadNames4700, K::BlockRead, P::Installation, false, A::Names4700, 0, 125},
    {cmd::kWriteInstallation2700, K::ParameterWrite, P::Installation, true, A::Headers4700, 22, 22},
    {cmd::kReadInstallation2700, K::ParameterRead, P::Installation, true, A::Headers4700, 0, 22},
    {cmd::kWriteCalibration2700, K::ParameterWrite, P::Calibration, true, A::Headers4700, 32, 32},
    {cmd::kReadCalibration2700, K::ParameterRead, P::Calibration, true, A::Headers4700, 0, 32},
    {cmd::kWriteRelay2700, K::ParameterWrite, P::Relay, true, A::Headers4700, 22, 22},
    {cmd::kReadRelay2700, K::ParameterRead, P::Relay, true, A::Headers4700, 0, 22},
    {cmd::kWriteHeaders2700, K::BlockWrite, P::Installation, false, A::Headers2700, 100, 0},
    {cmd::kWriteSteps2700, K::BlockWrite, P::Installation, false, A::Steps2700, 80, 0},
    {cmd::kReadHeaders2700, K::BlockRead, P::Installation, false, A::Headers2700, 0, 100},
    {cmd::kReadSteps2700, K::BlockRead, P::Installation, false, A::Steps2700, 0, 80},
}};

}  // namespace

// Image and wire sizes differ only for names: 5 x 26 = 130 bytes in the record, 5 x 25 = 125 in a
// frame, as the terminating 0 is not sent.
AreaLayout LayoutOf(ProgramArea area) {
    switch (area) {
        case ProgramArea::Headers4700:
            return {80, kBlocks4700.headers, 80};
        case ProgramArea::StepOrder4700:
            return {50, kBlocks4700.stepOrder, 50};
        case ProgramArea::StepSlots4700:
            return {60, kBlocks4700.stepSlots, 60};
        case ProgramArea::Names4700:
            return {kNamesPerBlock * kNameImageLength, kBlocks4700.names, kNamesPerBlock * kNameWireLength};
        case ProgramArea::Headers2700:
            return {100, kBlocks2700.headers, 100};
        case ProgramArea::Steps2700:
            return {80, kBlocks2700.steps, 80};
    }
    // Reached only by a value outside the enum. With a block count of 0, the test block >=
    // blockCount refuses every block number.
    return {0, 0, 0};
}

// The pointer refers to the constant table, so it stays valid for the whole run and is never freed
// by the caller.
const CommandInfo* FindCommand(std::uint8_t code) {
    for (const auto& c : kCommands) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

std::span<const CommandInfo> CommandTable() {
    return kCommands;
}

namespace {

// The cast keeps the bit pattern: bytes 0x38 0xFF read as 0xFF38 and become -200. Like ReadU16 it
// does no bounds check.
std::int16_t ReadS16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(ReadU16(b, at));
}
std::int32_t ReadS32(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened to unsigned 32 bits before its shift, so the top byte reaches the sign
    // bit without signed arithmetic; FE FF FF FF gives -2.
    std::uint32_t v = static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                      (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                      (static_cast<std::uint32_t>(b[at + 3]) << 24);
    return static_cast<std::int32_t>(v);
}
void WriteS16(std::span<std::uint8_t> b, std::size_t at, std::int16_t v) {
    WriteU16(b, at, static_cast<std::uint16_t>(v));
}
void WriteS32(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first, the inverse of ReadS32: 0x01020304 is written as 04 03 02 01.
    for (std::size_t k = 0; k < 4; ++k)
        b[at + k] = static_cast<std::uint8_t>(u >> (8 * k));
}

}  // namespace

// Writes nothing at all when the frame is shorter than 88 bytes. The head (0, 1) and bytes 27,
// 35..37, 78 and 79 are not touched, so they keep what the caller put there.
void EncodeStatus(const StatusRecord& s, std::span<std::uint8_t> f) {
    if (f.size() < frame::kAnswerPayloadOffset)
        return;
    f[2] = s.answerCommand;
    f[3] = s.answerAddress;
    WriteU16(f, 4, s.answerBlock);
    f[6] = s.byte6;
    f[7] = s.controllerVariant;
    f[8] = s.programNumber;
    f[9] = s.stepNumber;
    f[10] = s.stepFunction;
    f[11] = s.deltaT;
    f[12] = s.advanceFlags;
    f[13] = s.stepFlags;
    f[14] = s.stepSeconds;
    f[15] = s.stepMinutes;
    f[16] = s.stepHours;
    f[17] = s.waitSeconds;
    f[18] = s.waitMinutes;
    f[19] = s.waitHours;
    f[20] = s.byte20;
    f[21] = s.programState;
    for (std::size_t k = 0; k < 3; ++k)
        f[22 + k] = s.bytes22[k];
    f[25] = s.operatingMode;
    f[26] = s.byte26;
    for (std::size_t k = 0; k < 5; ++k)
        f[28 + k] = s.relayOutputs[k];
    for (std::size_t k = 0; k < 2; ++k)
        f[33 + k] = s.digitalInputs[k];
    for (std::size_t k = 0; k < 8; ++k)
        WriteS16(f, 38 + 2 * k, s.analogValue[k]);
    WriteS16(f, 54, s.humidity);
    for (std::size_t k = 0; k < 8; ++k)
        WriteU16(f, 56 + 2 * k, s.adcRaw[k]);
    WriteS16(f, 72, s.chamberSetpoint);
    WriteS16(f, 74, s.humiditySetpoint);
    WriteS16(f, 76, s.coreSetpoint);
    WriteS32(f, 80, s.batchNumber);
    WriteS32(f, 84, s.productNumber);
}

StatusRecord DecodeStatus(std::span<const std::uint8_t> whole) {
    // A short frame reads as if the missing bytes were 0, as in a zeroed receive buffer.
    std::array<std::uint8_t, frame::kAnswerPayloadOffset> padded{};
    std::span<const std::uint8_t> f = whole;
    // The last field ends at byte 87, so 88 bytes cover every read below and only a shorter frame
    // needs the padded copy. With 10 bytes received, stepNumber (byte 9) is real and everything
    // from stepFunction on is 0.
    if (whole.size() < padded.size()) {
        for (std::size_t k = 0; k < whole.size(); ++k)
            padded[k] = whole[k];
        f = padded;
    }
    StatusRecord s;
    s.answerCommand = f[2];
    s.answerAddress = f[3];
    s.answerBlock = ReadU16(f, 4);
    s.byte6 = f[6];
    s.controllerVariant = f[7];
    s.programNumber = f[8];
    s.stepNumber = f[9];
    s.stepFunction = f[10];
    s.deltaT = f[11];
    s.advanceFlags = f[12];
    s.stepFlags = f[13];
    s.stepSeconds = f[14];
    s.stepMinutes = f[15];
    s.stepHours = f[16];
    s.waitSeconds = f[17];
    s.waitMinutes = f[18];
    s.waitHours = f[19];
    s.byte20 = f[20];
    s.programState = f[21];
    for (std::size_t k = 0; k < 3; ++k)
        s.bytes22[k] = f[22 + k];
    s.operatingMode = f[25];
    s.byte26 = f[26];
    for (std::size_t k = 0; k < 5; ++k)
        s.relayOutputs[k] = f[28 + k];
    for (std::size_t k = 0; k < 2; ++k)
        s.digitalInputs[k] = f[33 + k];
    for (std::size_t k = 0; k < 8; ++k)
        s.analogValue[k] = ReadS16(f, 38 + 2 * k);
    s.humidity = ReadS16(f, 54);
    for (std::size_t k = 0; k < 8; ++k)
        s.adcRaw[k] = ReadU16(f, 56 + 2 * k);
    s.chamberSetpoint = ReadS16(f, 72);
    s.humiditySetpoint = ReadS16(f, 74);
    s.coreSetpoint = ReadS16(f, 76);
    s.batchNumber = ReadS32(f, 80);
    s.productNumber = ReadS32(f, 84);
    return s;
}

bool HasHead(std::span<const std::uint8_t> f) {
    return f.size() >= 2 && f[0] == frame::kHead0 && f[1] == frame::kHead1;
}

// The tail is expected at the fixed offset 348, not at the end of the datagram, so a frame longer
// than 350 bytes can pass as well.
bool HasTail(std::span<const std::uint8_t> f) {
    return f.size() >= frame::kRequestLength && f[frame::kTailOffset] == frame::kTail0 &&
           f[frame::kTailOffset + 1] == frame::kTail1;
}

// Each field has its own length check and stays 0 when its bytes are absent. A 5-byte frame yields
// command and address but block 0, because the block also needs byte 5.
RequestHeader ReadRequestHeader(std::span<const std::uint8_t> f) {
    RequestHeader h;
    if (f.size() > frame::kCommandOffset)
        h.command = f[frame::kCommandOffset];
    if (f.size() > frame::kAddressOffset)
        h.address = f[frame::kAddressOffset];
    if (f.size() > frame::kBlockOffset + 1)
        h.block = ReadU16(f, frame::kBlockOffset);
    return h;
}

// Does no size check and writes up to byte 349. Bytes 6..347 are left alone, so the payload may be
// filled in before or after this call; at full capacity it ends at 38 + 310 = 348, right before
// the tail.
void WriteRequestHeader(std::span<std::uint8_t> f, const RequestHeader& h) {
    f[0] = frame::kHead0;
    f[1] = frame::kHead1;
    f[frame::kCommandOffset] = h.command;
    f[frame::kAddressOffset] = h.address;
    WriteU16(f, frame::kBlockOffset, h.block);
    f[frame::kTailOffset] = frame::kTail0;
    f[frame::kTailOffset + 1] = frame::kTail1;
}

// Returns a view into the record, not a copy: writes through it change the record, and it must not
// outlive it. A value outside the enum gives an empty span.
std::span<std::uint8_t> ProgramAreaBytes(InstallationRecord& r, ProgramArea area) {
    switch (area) {
        case ProgramArea::Headers4700:
            return r.program4700.programHeaders;
        case ProgramArea::StepOrder4700:
            return r.program4700.stepOrder;
        case ProgramArea::StepSlots4700:
            return r.program4700.stepSlots;
        case ProgramArea::Names4700:
            return r.program4700.programNames;
        case ProgramArea::Headers2700:
            return r.program2700.programHeaders;
        case ProgramArea::Steps2700:
            return r.program2700.steps;
    }
    return {};
}

// Reuses the switch above by casting const away; the record is not written, and the result is
// narrowed to const bytes again before the caller gets it.
std::span<const std::uint8_t> ProgramAreaBytes(const InstallationRecord& r, ProgramArea area) {
    return ProgramAreaBytes(const_cast<InstallationRecord&>(r), area);
}

}  // namespace kalvent
