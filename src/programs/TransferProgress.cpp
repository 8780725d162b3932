#include "programs/TransferProgress.h"

#include <algorithm>
#include <array>

#include "programs/ProgramTransfer.h"

namespace kalvent {

namespace {
constexpr int kFinishedPhase = 4;
// Blocks per phase, as the sequence serves them.
constexpr std::array<int, 4> kLargePhases{10, 81, 405, 20};
constexpr std::array<int, 2> kSmallPhases{4, 90};
// Blocks of progress before a rate is trusted for the time left.
constexpr int kBlocksForRate = 5;
}  // namespace

int TransferProgress::BlocksDone(int controllerVariant, int phase, int blocksShown) {
    const int total = ProgramTransfer::TotalBlocks(controllerVariant);
    if (phase >= kFinishedPhase)
        return total;
    int done = 0;
    for (int p = 0; p < phase; ++p) {
        done += controllerVariant == 5 ? kSmallPhases[static_cast<std::size_t>(std::min(p, 1))]
                                       : kLargePhases[static_cast<std::size_t>(p)];
    }
    // The block just queued is not answered yet.
    return std::clamp(done + std::max(0, blocksShown - 1), 0, total);
}

void TransferProgress::Start(long long nowMs) {
    *this = TransferProgress();
    firstProgressMs_ = nowMs;
    lastProgressMs_ = nowMs;
}

bool TransferProgress::Update(long long nowMs, int controllerVariant, int phase, int blocksShown,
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
