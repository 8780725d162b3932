/*
 * Builds a request frame from what a record has pending. The frame is cleared, the header written
 * from the pending command and block, and CopyPayload then adds a parameter image or one block of
 * a program area if the command writes one. The Context overload does the same under the block
 * lock.
 */
#include "link/BuildRequest.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "link/Frame.h"

namespace kalvent {

namespace {

std::span<const std::uint8_t> ParameterImage(const ParameterImages& p, ParameterSet set, bool toka2700) {
    switch (set) {
        case ParameterSet::Installation:
            return toka2700 ? std::span<const std::uint8_t>(p.installation2700) : p.installation4700;
        case ParameterSet::Calibration:
            return toka2700 ? std::span<const std::uint8_t>(p.calibration2700) : p.calibration4700;
        case ParameterSet::Relay:
            return toka2700 ? std::span<const std::uint8_t>(p.relay2700) : p.relay4700;
    }
    // A set outside the enum yields an empty image, so nothing is copied.
    return {};
}

void CopyPayload(const InstallationRecord& r, const CommandInfo& c, std::uint16_t block,
                 std::span<std::uint8_t> payload) {
    if (c.kind == CommandKind::ParameterWrite) {
        // std::copy checks no bounds: the image must fit the payload.
        auto image = ParameterImage(r.parameters, c.set, c.toka2700);
        std::copy(image.begin(), image.end(), payload.begin());
        return;
    }
    if (c.kind != CommandKind::BlockWrite)
        return;
    const AreaLayout layout = LayoutOf(c.area);
    // A block number outside the area sends an empty payload rather than bytes of another area.
    if (block >= layout.blockCount)
        return;
    // Blocks count from 0: with a block size of 100, block 3 would start at byte 300 of the area.
    auto area = ProgramAreaBytes(r, c.area).subspan(static_cast<std::size_t>(block) * layout.blockSize,
                                                    static_cast<std::size_t>(layout.blockSize));
    if (c.area == ProgramArea::Names4700) {
        // The wire carries 25 characters per name, the image keeps a terminating 0 as 26th byte.
        for (int n = 0; n < kNamesPerBlock; ++n) {
            // Name 2 is read from byte 52 of the block and written to byte 50 of the payload.
            std::memcpy(payload.data() + n * kNameWireLength, area.data() + n * kNameImageLength,
                        kNameWireLength);
        }
        return;
    }
    std::copy(area.begin(), area.end(), payload.begin());
}

}  // namespace

int BuildRequest(const InstallationRecord& r, std::uint8_t controllerAddress, std::span<std::uint8_t> out) {
    if (out.size() < static_cast<std::size_t>(frame::kRequestLength))
        return 0;
    // Payload bytes that no copy reaches go out as 0, also for reads, polls and unknown commands.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    RequestHeader h;
    // Read once into the header, so that header and payload follow the same command even if the
    // pending one changes meanwhile.
    h.command = r.pendingCommand.load();
    h.address = controllerAddress;
    h.block = r.pendingBlock.load();
    WriteRequestHeader(out, h);
    if (const CommandInfo* c = FindCommand(h.command)) {
        CopyPayload(r, *c, h.block,
                    out.subspan(frame::kRequestPayloadOffset, frame::kRequestPayloadCapacity));
    }
    return frame::kRequestLength;
}

int BuildRequest(Context& ctx, int installation, std::span<std::uint8_t> out) {
    // Held until the frame is complete; the overload called here takes no lock itself.
    std::lock_guard lock(ctx.blockLock);
    return BuildRequest(ctx.Record(installation), ctx.table.ControllerAddress(installation), out);
}

}  // namespace kalvent
