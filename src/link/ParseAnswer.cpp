/*
 * Checks an answer datagram and files its contents: the status header into the installation's
 * record, then the payload, if the command has one, into the parameter or program images. The
 * status is stored before the payload is looked at, so a cut-short answer still refreshes the live
 * values. Image and settings block writes happen under the context's blockLock, and listeners are
 * told after it is released.
 */
#include "link/ParseAnswer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "link/Frame.h"
#include "link/ParameterLayout.h"

namespace kalvent {

namespace {

// The image's type sets the length, so the payload must hold at least N bytes; nothing is checked
// here.
template <std::size_t N>
void CopyInto(std::array<std::uint8_t, N>& image, const std::uint8_t* from) {
    std::memcpy(image.data(), from, N);
}

// The caller holds blockLock and has checked index and payload length. Each set goes to the
// record's image and to the PC-side block; the shorter 2700 sets fill only the front of their
// slot, e.g. 22 of 50 bytes, and the rest stays as it was.
void StoreParameters(Context& ctx, int i, const CommandInfo& c, const std::uint8_t* payload) {
    InstallationRecord& r = ctx.Record(i);
    auto& mset = ctx.parameterBlock;
    auto& rset = ctx.relayParameterBlock;
    const bool t2700 = c.toka2700;
    switch (c.set) {
        case ParameterSet::Installation:
            if (t2700) {
                CopyInto(r.parameters.installation2700, payload);
                std::memcpy(mset.data() + InstallationSetAt(i), payload, kInstallationImage2700);
            } else {
                CopyInto(r.parameters.installation4700, payload);
                std::memcpy(mset.data() + InstallationSetAt(i), payload, kInstallationImage4700);
            }
            break;
        case ParameterSet::Calibration:
            if (t2700) {
                CopyInto(r.parameters.calibration2700, payload);
                std::memcpy(mset.data() + CalibrationSetAt(i), payload, kCalibrationImage2700);
            } else {
                CopyInto(r.parameters.calibration4700, payload);
                std::memcpy(mset.data() + CalibrationSetAt(i), payload, kCalibrationImage4700);
            }
            break;
        case ParameterSet::Relay:
            if (t2700) {
                // Ten columns of 16 relays: table byte pair c goes to bytes 0 and 1 of column c;
                // the other three bytes of each column keep what the store holds.
                CopyInto(r.parameters.relay2700, payload);
                // Column 9 takes payload bytes 18 and 19 to slot bytes 45 and 46; payload bytes 20
                // and 21 reach only the record's image.
                for (std::size_t col = 0; col < 10; ++col) {
                    rset[RelaySetAt(i) + kRelayColumnSize * col] = payload[2 * col];
                    rset[RelaySetAt(i) + kRelayColumnSize * col + 1] = payload[2 * col + 1];
                }
            } else {
                CopyInto(r.parameters.relay4700, payload);
                // Copies 80 of the 82 payload bytes, the size of one slot; a longer copy would run
                // into the next installation's set.
                std::memcpy(rset.data() + RelaySetAt(i), payload, kRelaySetSize);
            }
            break;
    }
}

// Does not check the block number, so the caller must. Names are spread out: in block 2, name 1
// moves from payload byte 25 to area byte 2 x 130 + 26 = 286, with its 0 at 311.
void StoreBlock(InstallationRecord& r, ProgramArea area, std::uint16_t block, const std::uint8_t* payload) {
    const AreaLayout layout = LayoutOf(area);
    std::uint8_t* dest =
        ProgramAreaBytes(r, area).data() + static_cast<std::size_t>(block) * layout.blockSize;
    if (area == ProgramArea::Names4700) {
        for (int n = 0; n < kNamesPerBlock; ++n) {
            std::memcpy(dest + n * kNameImageLength, payload + n * kNameWireLength, kNameWireLength);
            dest[n * kNameImageLength + kNameWireLength] = 0;
        }
        return;
    }
    std::memcpy(dest, payload, static_cast<std::size_t>(layout.blockSize));
}

}  // namespace

bool StoreParameterAnswer(Context& ctx, int installation, std::uint8_t command,
                          std::span<const std::uint8_t> payload, LinkEvents* events) {
    if (installation < 0 || installation >= kInstallations)
        return false;
    const CommandInfo* c = FindCommand(command);
    if (c == nullptr || (c->kind != CommandKind::ParameterWrite && c->kind != CommandKind::ParameterRead) ||
        payload.size() < static_cast<std::size_t>(c->answerPayload)) {
        return false;
    }
    {
        // The inner scope ends the lock before the event below, so listeners do not run while it
        // is held.
        std::lock_guard lock(ctx.blockLock);
        StoreParameters(ctx, installation, *c, payload.data());
    }
    if (events != nullptr)
        events->ParameterSetArrived(installation, c->set, c->toka2700);
    return true;
}

AnswerResult ParseAnswer(Context& ctx, int installation, std::span<const std::uint8_t> answer,
                         LinkEvents* events) {
    if (installation < 0 || installation >= kInstallations)
        return AnswerResult::Rejected;
    if (!HasHead(answer))
        return AnswerResult::Rejected;
    // Without a whole status header the live values would be overwritten with zeros.
    if (answer.size() < static_cast<std::size_t>(frame::kAnswerPayloadOffset))
        return AnswerResult::Rejected;

    InstallationRecord& r = ctx.Record(installation);
    const StatusRecord status = DecodeStatus(answer);
    r.status.Store(status);

    // Unknown codes, polls and block writes are complete with the header alone and count as
    // Stored.
    const CommandInfo* c = FindCommand(status.answerCommand);
    if (c == nullptr || c->answerPayload == 0)
        return AnswerResult::Stored;
    const std::size_t available = answer.size() - frame::kAnswerPayloadOffset;
    // A 130-byte answer to 0x12 leaves 42 of the 50 bytes needed, so no part of the set is stored.
    if (available < static_cast<std::size_t>(c->answerPayload))
        return AnswerResult::HeaderOnly;
    const std::uint8_t* payload = answer.data() + frame::kAnswerPayloadOffset;

    if (c->kind == CommandKind::ParameterWrite || c->kind == CommandKind::ParameterRead) {
        // Takes blockLock itself, so it is called without it. Its result can be ignored because
        // index, kind and length were already checked above.
        StoreParameterAnswer(ctx, installation, status.answerCommand, std::span(payload, available), events);
        return AnswerResult::Stored;
    }
    if (c->kind == CommandKind::BlockRead) {
        // The block number comes from the datagram and becomes a memory offset in StoreBlock, so
        // it is bounded here first.
        if (status.answerBlock >= LayoutOf(c->area).blockCount)
            return AnswerResult::HeaderOnly;
        std::lock_guard lock(ctx.blockLock);
        StoreBlock(r, c->area, status.answerBlock, payload);
    }
    return AnswerResult::Stored;
}

}  // namespace kalvent
