/*
 * Drives the block-by-block transfer sequencer without a network and compares the requests it
 * leaves in the installation's record with the expected list. RunTransfer sets the controller
 * variant and direction, steps until transferDone is set and collects the (command, block) pairs.
 * The variant decides which phases run and how many blocks each has; the direction decides the
 * command codes.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "link/StepTransfer.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

using Request = std::pair<std::uint8_t, std::uint16_t>;

// Runs the sequencer as the channel does (one step per answer) until it reports done; returns the
// requested (command, block) pairs.
std::vector<Request> RunTransfer(std::uint8_t variant, TransferDirection direction, int* steps = nullptr) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    constexpr int kI = 6;
    StatusRecord s;
    s.controllerVariant = variant;
    ctx.Record(kI).status.Store(s);
    LinkControl& g = ctx.linkControl;
    g.transferInstallation = kI;
    g.transferDirection = direction;
    g.transferPhase = TransferPhase::Headers;
    g.nextBlock = 0;
    std::vector<Request> sent;
    int n = 0;
    // The limit ends the loop if transferDone is never set; the check for Finished below then
    // reports it.
    while (g.transferDone.load() == 0 && n < 2000) {
        // Clearing the command stands in for the channel having handled it, so a nonzero value
        // after the step is a new request. The last step leaves it at zero and sets transferDone.
        ctx.Record(kI).pendingCommand = 0;
        StepTransfer(ctx, kI);
        ++n;
        EXPECT_EQ(g.transferActive.load(), 1);
        auto& r = ctx.Record(kI);
        if (r.pendingCommand.load() != 0) {
            sent.emplace_back(r.pendingCommand.load(), r.pendingBlock.load());
            EXPECT_EQ(g.blocksShown.load(), r.pendingBlock.load() + 1);
        }
    }
    EXPECT_EQ(g.transferPhase.load(), TransferPhase::Finished);
    EXPECT_EQ(g.nextBlock.load(), 0);
    // Further steps change nothing.
    ctx.Record(kI).pendingCommand = 0;
    StepTransfer(ctx, kI);
    EXPECT_EQ(ctx.Record(kI).pendingCommand.load(), 0);
    if (steps)
        *steps = n;
    return sent;
}

// Expands each (code, count) into blocks 0 to count - 1; numbering restarts with every phase, so
// {0x44, 4} gives blocks 0 to 3.
std::vector<Request> Expected(std::initializer_list<std::pair<std::uint8_t, int>> phases) {
    std::vector<Request> out;
    for (auto [code, count] : phases) {
        for (int b = 0; b < count; ++b)
            out.emplace_back(code, static_cast<std::uint16_t>(b));
    }
    return out;
}

TEST(StepTransfer, Upload4700Variant1SendsNoNames) {
    int steps = 0;
    EXPECT_EQ(RunTransfer(1, TransferDirection::Upload, &steps),
              Expected({{0x24, 10}, {0x25, 81}, {0x26, 405}}));
    EXPECT_EQ(steps, 497);  // 496 blocks and the step on the last answer
}

TEST(StepTransfer, Download4700Variant6SendsNames) {
    EXPECT_EQ(RunTransfer(6, TransferDirection::Download),
              Expected({{0x21, 10}, {0x22, 81}, {0x23, 405}, {0x27, 20}}));
}

TEST(StepTransfer, Upload4700Variant2ReadsNames) {
    // The 496 blocks of variant 1 plus 20 for the names.
    EXPECT_EQ(RunTransfer(2, TransferDirection::Upload).size(), 516u);
}

TEST(StepTransfer, Toka2700BothDirections) {
    EXPECT_EQ(RunTransfer(5, TransferDirection::Upload), Expected({{0x44, 4}, {0x46, 90}}));
    EXPECT_EQ(RunTransfer(5, TransferDirection::Download), Expected({{0x41, 4}, {0x43, 90}}));
}

TEST(StepTransfer, NoDirectionOnlyMarksActive) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    ctx.linkControl.transferDirection = TransferDirection::None;
    // Without a direction the step queues no request and does not report completion either.
    StepTransfer(ctx, 0);
    EXPECT_EQ(ctx.linkControl.transferActive.load(), 1);
    EXPECT_EQ(ctx.Record(0).pendingCommand.load(), 0);
    EXPECT_EQ(ctx.linkControl.transferDone.load(), 0);
}

}  // namespace
}  // namespace kalvent
