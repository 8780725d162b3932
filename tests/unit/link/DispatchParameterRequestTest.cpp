/*
 * Checks how the request bits of an installation record become one pending command. Each case
 * loads a controller variant and a bit pattern into a record, calls DispatchParameterRequest once
 * and reads back the command and the bits that remain.
 */
#include <gtest/gtest.h>

#include <memory>

#include "link/DispatchParameterRequest.h"

namespace kalvent {
namespace {

struct DispatchCase {
    std::uint8_t bits;
    std::uint8_t variant;
    std::uint8_t expectedCommand;
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, TakesAllBitsLastOneWins) {
    const auto& c = GetParam();
    auto rec = std::make_unique<InstallationRecord>();
    StatusRecord s;
    s.controllerVariant = c.variant;
    rec->status.Store(s);
    // 0x88 covers the two bits that no case requests, so the final check shows that they survive
    // while the others are cleared.
    rec->parameterRequest = static_cast<std::uint8_t>(c.bits | 0x88);  // unused bits stay
    DispatchParameterRequest(*rec);
    EXPECT_EQ(rec->pendingCommand.load(), c.expectedCommand);
    EXPECT_EQ(rec->parameterRequest.load(), 0x88);
}

// Variant 5 gets commands 0x20 higher than the other variants tried here. With several bits set
// the highest command wins: 0x01 | 0x10 gives 0x12, not 0x11, and 0x77 gives 0x36.
INSTANTIATE_TEST_SUITE_P(
    Bits, DispatchTest,
    ::testing::Values(DispatchCase{0x01, 1, 0x11}, DispatchCase{0x10, 1, 0x12}, DispatchCase{0x02, 1, 0x13},
                      DispatchCase{0x20, 1, 0x14}, DispatchCase{0x04, 1, 0x15}, DispatchCase{0x40, 0, 0x16},
                      DispatchCase{0x01 | 0x10, 1, 0x12}, DispatchCase{0x01 | 0x04, 6, 0x15},
                      DispatchCase{0x40 | 0x02, 2, 0x16}, DispatchCase{0x01, 5, 0x31},
                      DispatchCase{0x10, 5, 0x32}, DispatchCase{0x02, 5, 0x33}, DispatchCase{0x20, 5, 0x34},
                      DispatchCase{0x04, 5, 0x35}, DispatchCase{0x40, 5, 0x36}, DispatchCase{0x77, 5, 0x36},
                      DispatchCase{0x00, 1, 0x00}));

TEST(Dispatch, PendingCommandLeavesRequestsUntouched) {
    auto rec = std::make_unique<InstallationRecord>();
    rec->pendingCommand = 0x26;
    rec->parameterRequest = 0x11;
    DispatchParameterRequest(*rec);
    EXPECT_EQ(rec->pendingCommand.load(), 0x26);
    EXPECT_EQ(rec->parameterRequest.load(), 0x11);
}

}  // namespace
}  // namespace kalvent
