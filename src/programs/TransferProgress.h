#pragma once

#include "core/LinkControl.h"

namespace kalvent {

// How far a whole-memory program transfer has come, for the progress bar of the transfer dialog:
// blocks answered of blocks in all, the time left at the rate so far, and whether the transfer
// stands still (no block answered for a while, or the installation's channel has given up, which
// the link does when the controller stopped answering). Fed from the transfer fields on every
// monitor tick; the time is given in, so that it is tested without sleeping.
class TransferProgress {
  public:
    // No block answered for this long counts as standing still, a few times the slowest answer
    // a working controller gives.
    static constexpr long long kStillAfterMs = 3000;

    void Start(long long nowMs);
    // `phase` and `blocksShown` as the sequence left them; `channelServing` is false while the
    // installation's channel is down. True when a block was answered since the last update.
    bool Update(long long nowMs, int controllerVariant, TransferPhase phase, int blocksShown,
                bool channelServing);

    int Done() const { return done_; }
    int Total() const { return total_; }
    // Milliseconds left at the rate so far; -1 while that is not known (too few blocks yet, or
    // the transfer stands still).
    long long MillisLeft() const { return millisLeft_; }
    bool StandsStill() const { return still_; }
    // When the last block was answered (the start when none was yet).
    long long LastProgressMs() const { return lastProgressMs_; }

    // Blocks answered by the time the sequence queues `blocksShown` (block number + 1) of `phase`.
    static int BlocksDone(int controllerVariant, TransferPhase phase, int blocksShown);

  private:
    int done_ = 0;
    int total_ = 0;
    int doneAtFirst_ = -1;
    long long firstProgressMs_ = 0;
    long long lastProgressMs_ = 0;
    long long millisLeft_ = -1;
    bool still_ = false;
};

}  // namespace kalvent
