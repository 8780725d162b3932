/*
 * Sequences a program transfer between PC and controller, one block per call. The position
 * (direction, phase, next block) lives in the shared LinkControl, so each call resumes where the
 * last one stopped. A call leaves a block number and command in the installation's record, or
 * marks the transfer finished once the last area is used up.
 */
#include "link/StepTransfer.h"

#include <array>

#include "core/ControllerProtocol.h"
#include "link/Frame.h"

namespace kalvent {

namespace {

struct Phase {
    int blocks;
    std::uint8_t download;
    std::uint8_t upload;
};

// Rows are indexed by the numeric value of TransferPhase, so their order must follow that enum.
constexpr std::array<Phase, 4> kPhases4700{{
    {kBlocks4700.headers, cmd::kWriteHeaders4700, cmd::kReadHeaders4700},
    {kBlocks4700.stepOrder, cmd::kWriteStepOrder4700, cmd::kReadStepOrder4700},
    {kBlocks4700.stepSlots, cmd::kWriteStepSlots4700, cmd::kReadStepSlots4700},
    {kBlocks4700.names, cmd::kWriteNames4700, cmd::kReadNames4700},
}};
constexpr std::array<Phase, 2> kPhases2700{{
    {kBlocks2700.headers, cmd::kWriteHeaders2700, cmd::kReadHeaders2700},
    {kBlocks2700.steps, cmd::kWriteSteps2700, cmd::kReadSteps2700},
}};

constexpr std::size_t Index(TransferPhase phase) {
    return static_cast<std::size_t>(phase);
}

// The counter advances when the block is requested: with nextBlock at 5, block 5 becomes pending
// and both counters go to 6.
void Request(Context& ctx, InstallationRecord& r, const Phase& phase, TransferDirection direction) {
    LinkControl& g = ctx.linkControl;
    const auto block = g.nextBlock.load();
    r.pendingBlock.store(static_cast<std::uint16_t>(block));
    r.pendingCommand.store(direction == TransferDirection::Download ? phase.download : phase.upload);
    const auto next = static_cast<std::int16_t>(block + 1);
    g.nextBlock.store(next);
    g.blocksShown.store(next);
}

// The Finished phase makes later calls return at the phase check, so nothing more is requested
// until the phase is set back.
void Finish(LinkControl& g) {
    g.transferDone.store(1);
    g.transferPhase.store(TransferPhase::Finished);
    g.nextBlock.store(0);
}

}  // namespace

void StepTransfer(Context& ctx, int installation) {
    LinkControl& g = ctx.linkControl;
    g.transferActive.store(1);
    const TransferDirection direction = g.transferDirection.load();
    TransferPhase phase = g.transferPhase.load();
    if (direction != TransferDirection::Download && direction != TransferDirection::Upload)
        return;
    // This also keeps the phase from becoming an index outside the tables.
    if (phase < TransferPhase::Headers || phase >= TransferPhase::Finished)
        return;

    InstallationRecord& r = ctx.Record(installation);
    const std::uint8_t variant = r.status.Load().controllerVariant;
    const bool toka2700 = IsToka2700(variant);
    const bool names = KeepsProgramNames(variant);
    const TransferPhase lastPhase = toka2700 ? TransferPhase::Steps : TransferPhase::Names;

    // A phase whose blocks are all sent hands over to the next one in the same step, so every
    // step requests exactly one block until the last area is done.
    while (phase <= lastPhase) {
        const Phase& p = toka2700 ? kPhases2700[Index(phase)] : kPhases4700[Index(phase)];
        // A controller that keeps no program names has this area treated as already done, which
        // ends the transfer after the step slots.
        const bool skip = !toka2700 && phase == TransferPhase::Names && !names;
        if (!skip && g.nextBlock.load() < p.blocks) {
            Request(ctx, r, p, direction);
            return;
        }
        // Leaving before the increment keeps the stored phase within the model's table; Finish
        // then sets the final one.
        if (phase == lastPhase)
            break;
        phase = static_cast<TransferPhase>(Index(phase) + 1);
        g.transferPhase.store(phase);
        g.nextBlock.store(0);
    }
    Finish(g);
}

}  // namespace kalvent
