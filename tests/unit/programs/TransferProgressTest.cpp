// Progress of a whole-memory transfer: blocks answered of all blocks, time left, standing still.
#include <gtest/gtest.h>

#include "programs/TransferProgress.h"

namespace kalvent {
namespace {

using P = TransferPhase;

// blocksShown counts the block being asked for, so one fewer has been answered: 10 shown means 9
// done.
struct DoneCase {
    int variant;
    TransferPhase phase;
    int blocksShown;
    int done;
};

class BlocksDone : public ::testing::TestWithParam<DoneCase> {};

TEST_P(BlocksDone, CountsTheAnsweredBlocksOfEveryPhase) {
    const DoneCase& c = GetParam();
    EXPECT_EQ(TransferProgress::BlocksDone(c.variant, c.phase, c.blocksShown), c.done);
}

// Earlier phases are added in full. For variant 2 these are 10 headers, 81 steps, 405 step slots
// and 20 names, 516 in all; Names 1 is therefore 10 + 81 + 405 + 0 = 496. Variant 1 ends at 496
// without names, and variant 5 has 4 + 90 = 94.
INSTANTIATE_TEST_SUITE_P(Layouts, BlocksDone,
                         ::testing::Values(DoneCase{2, P::Headers, 0, 0}, DoneCase{2, P::Headers, 1, 0},
                                           DoneCase{2, P::Headers, 10, 9}, DoneCase{2, P::Steps, 1, 10},
                                           DoneCase{2, P::Steps, 81, 90}, DoneCase{2, P::StepSlots, 1, 91},
                                           DoneCase{2, P::Names, 1, 496}, DoneCase{2, P::Names, 20, 515},
                                           DoneCase{2, P::Finished, 0, 516},
                                           DoneCase{1, P::StepSlots, 405, 495},
                                           DoneCase{1, P::Finished, 0, 496}, DoneCase{5, P::Headers, 4, 3},
                                           DoneCase{5, P::Steps, 1, 4}, DoneCase{5, P::Steps, 90, 93},
                                           DoneCase{5, P::Finished, 0, 94},
                                           // What a sequence never reports must not leave the bar's range.
                                           DoneCase{5, P::Names, 200, 94}, DoneCase{6, P::Headers, -3, 0}));

TEST(TransferProgress, TimeLeftFollowsTheRateSoFar) {
    TransferProgress p;
    p.Start(1000);
    EXPECT_FALSE(p.Update(1500, 2, P::Headers, 0, true));
    // -1 stands for no estimate.
    EXPECT_EQ(p.MillisLeft(), -1);
    // The first answered block starts the clock: the wait before it is no measure of the rate.
    EXPECT_TRUE(p.Update(2000, 2, P::Headers, 2, true));
    EXPECT_EQ(p.Done(), 1);
    EXPECT_EQ(p.Total(), 516);
    EXPECT_TRUE(p.Update(2200, 2, P::Headers, 5, true));
    EXPECT_EQ(p.MillisLeft(), -1) << "four blocks are too few for a rate";
    // 10 blocks in 500 ms: the remaining 505 take 25250 ms.
    EXPECT_TRUE(p.Update(2500, 2, P::Steps, 2, true));
    EXPECT_EQ(p.Done(), 11);
    // Measured from Start, 11 blocks in 1500 ms would give about 68900 ms instead.
    EXPECT_EQ(p.MillisLeft(), 25250);
    EXPECT_FALSE(p.StandsStill());
}

TEST(TransferProgress, StandsStillWithoutAnswersOrWithoutItsChannel) {
    TransferProgress p;
    p.Start(0);
    EXPECT_FALSE(p.StandsStill());
    p.Update(2999, 1, P::Headers, 0, true);
    EXPECT_FALSE(p.StandsStill()) << "a slow start is no stand-still yet";
    // The limit is 3000 ms without a newly answered block, counted from Start as long as there was
    // none.
    p.Update(3000, 1, P::Headers, 0, true);
    EXPECT_TRUE(p.StandsStill());
    EXPECT_EQ(p.LastProgressMs(), 0);
    // Nine more blocks are answered, one every 20 ms, the last at 3200; that time is the base for
    // the checks below.
    for (int b = 2; b <= 10; ++b)
        p.Update(3000 + 20 * b, 1, P::Headers, b, true);
    EXPECT_FALSE(p.StandsStill()) << "moving again";
    EXPECT_GE(p.MillisLeft(), 0);
    // A lost channel counts as standing still at once, only 10 ms after the last block, and
    // withdraws the estimate.
    p.Update(3210, 1, P::Headers, 10, false);
    EXPECT_TRUE(p.StandsStill()) << "the channel gave up";
    EXPECT_EQ(p.MillisLeft(), -1);
    // With the channel back, the time limit decides again: 2999 ms after 3200 is still within it,
    // 3000 ms is not.
    p.Update(6199, 1, P::Headers, 10, true);
    EXPECT_FALSE(p.StandsStill());
    p.Update(6200, 1, P::Headers, 10, true);
    EXPECT_TRUE(p.StandsStill());
    // The updates at 3210 and later brought no new block and so did not move this time.
    EXPECT_EQ(p.LastProgressMs(), 3200);
    // A new transfer starts afresh.
    p.Start(7000);
    EXPECT_FALSE(p.StandsStill());
    EXPECT_EQ(p.Done(), 0);
}

}  // namespace
}  // namespace kalvent
