#include "programs/TransferProgress.h"

#include <algorithm>

#include "core/ControllerProtocol.h"
#include "programs/ProgramTransfer.h"

namespace kalvent {

namespace {
// Blocks of progress before a rate is trusted for the time left.
constexpr int kBlocksForRate = 5;
}  // namespace

int TransferProgress::BlocksDone(int controllerVariant, TransferPhase phase, int blocksShown) {
    const int total = ProgramTransfer::TotalBlocks(controllerVariant);
    if (phase >= TransferPhase::Finished)
        return total;
    // A phase beyond the variant's last (the variant changed under the transfer) counts as the
    // last group again.
    const auto groups = TransferGroups(controllerVariant);
    int done = 0;
    for (int p = 0; p < static_cast<int>(phase); ++p)
        done += groups[std::min(static_cast<std::size_t>(p), groups.size() - 1)];
    // The block just queued is not answered yet.
    return std::clamp(done + std::max(0, blocksShown - 1), 0, total);
}

void TransferProgress::Start(long long nowMs) {
    *this = TransferProgress();
    firstProgressMs_ = nowMs;
    lastProgressMs_ = nowMs;
}

bool TransferProgress::Update(long long nowMs, int controllerVariant, TransferPhase phase, int blocksShown,
                              bool channelServing) {
    total_ = ProgramTransfer::TotalBlocks(controllerVariant);
    const int done = BlocksDone(controllerVariant, phase, blocksShown);
    const bool progressed = done != done_;
    if (progressed) {
        if (doneAtFirst_ < 0) {
            doneAtFirst_ = done;
            firstProgressMs_ = nowMs;
        }
        done_ = done;
        lastProgressMs_ = nowMs;
    }
    still_ = !channelServing || nowMs - lastProgressMs_ >= kStillAfterMs;
    millisLeft_ = -1;
    const int measured = done_ - std::max(doneAtFirst_, 0);
    if (!still_ && doneAtFirst_ >= 0 && measured >= kBlocksForRate) {
        millisLeft_ = (lastProgressMs_ - firstProgressMs_) * (total_ - done_) / measured;
    }
    return progressed;
}

}  // namespace kalvent
