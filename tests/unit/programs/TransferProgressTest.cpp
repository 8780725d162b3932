// Progress of a whole-memory transfer: blocks answered of all blocks, time left, standing still.
#include <gtest/gtest.h>

#include "programs/TransferProgress.h"

namespace kalvent {
namespace {

struct DoneCase {
    int variant;
    int phase;
    int blocksShown;
    int done;
};

class BlocksDone : public ::testing::TestWithParam<DoneCase> {};

TEST_P(BlocksDone, CountsTheAnsweredBlocksOfEveryPhase) {
    const DoneCase& c = GetParam();
    EXPECT_EQ(TransferProgress::BlocksDone(c.variant, c.phase, c.blocksShown), c.done);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BlocksDone,
                         ::testing::Values(DoneCase{2, 0, 0, 0}, DoneCase{2, 0, 1, 0}, DoneCase{2, 0, 10, 9},
                                           DoneCase{2, 1, 1, 10}, DoneCase{2, 1, 81, 90},
                                           DoneCase{2, 2, 1, 91}, DoneCase{2, 3, 1, 496},
                                           DoneCase{2, 3, 20, 515}, DoneCase{2, 4, 0, 516},
                                           DoneCase{1, 2, 405, 495}, DoneCase{1, 4, 0, 496},
                                           DoneCase{5, 0, 4, 3}, DoneCase{5, 1, 1, 4}, DoneCase{5, 1, 90, 93},
                                           DoneCase{5, 4, 0, 94},
                                           // What a sequence never reports must not leave the bar's range.
                                           DoneCase{5, 3, 200, 94}, DoneCase{6, 0, -3, 0}));

TEST(TransferProgress, TimeLeftFollowsTheRateSoFar) {
    TransferProgress p;
    p.Start(1000);
    EXPECT_FALSE(p.Update(1500, 2, 0, 0, true));
    EXPECT_EQ(p.MillisLeft(), -1);
    // The first answered block starts the clock: the wait before it is no measure of the rate.
    EXPECT_TRUE(p.Update(2000, 2, 0, 2, true));
    EXPECT_EQ(p.Done(), 1);
    EXPECT_EQ(p.Total(), 516);
    EXPECT_TRUE(p.Update(2200, 2, 0, 5, true));
    EXPECT_EQ(p.MillisLeft(), -1) << "four blocks are too few for a rate";
    // 10 blocks in 500 ms: the remaining 505 take 25250 ms.
    EXPECT_TRUE(p.Update(2500, 2, 1, 2, true));
    EXPECT_EQ(p.Done(), 11);
    EXPECT_EQ(p.MillisLeft(), 25250);
    EXPECT_FALSE(p.StandsStill());
}

TEST(TransferProgress, StandsStillWithoutAnswersOrWithoutItsChannel) {
    TransferProgress p;
    p.Start(0);
    EXPECT_FALSE(p.StandsStill());
    p.Update(2999, 1, 0, 0, true);
    EXPECT_FALSE(p.StandsStill()) << "a slow start is no stand-still yet";
    p.Update(3000, 1, 0, 0, true);
    EXPECT_TRUE(p.StandsStill());
    EXPECT_EQ(p.LastProgressMs(), 0);
    for (int b = 2; b <= 10; ++b)
        p.Update(3000 + 20 * b, 1, 0, b, true);
    EXPECT_FALSE(p.StandsStill()) << "moving again";
    EXPECT_GE(p.MillisLeft(), 0);
    p.Update(3210, 1, 0, 10, false);
    EXPECT_TRUE(p.StandsStill()) << "the channel gave up";
    EXPECT_EQ(p.MillisLeft(), -1);
    p.Update(6199, 1, 0, 10, true);
    EXPECT_FALSE(p.StandsStill());
    p.Update(6200, 1, 0, 10, true);
    EXPECT_TRUE(p.StandsStill());
    EXPECT_EQ(p.LastProgressMs(), 3200);
    // A new transfer starts afresh.
    p.Start(7000);
    EXPECT_FALSE(p.StandsStill());
    EXPECT_EQ(p.Done(), 0);
}

}  // namespace
}  // namespace kalvent
