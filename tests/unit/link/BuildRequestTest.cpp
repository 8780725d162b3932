/*
 * Checks the request datagram that BuildRequest makes from an installation's pending command and
 * block: header in bytes 0 to 5, payload from byte 38, end marks at 348 and 349. The tests set the
 * pending fields, fill the source area with known bytes, build, and then compare the payload and
 * the zeros behind it. Two parameterized suites run this for block writes and for whole parameter
 * images. The last test goes through the Context overload, which finds the controller address in
 * the installation table.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "link/BuildRequest.h"
#include "link/Frame.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

using Frame = std::array<std::uint8_t, frame::kBufferSize>;

struct RequestFixture : ::testing::Test {
    std::unique_ptr<InstallationRecord> rec = std::make_unique<InstallationRecord>();
    Frame out{};
    // The buffer is refilled on each call, so a test may build several times without bytes of an
    // earlier request hiding a fault. The result is the datagram length, 350, or 0 when nothing
    // was built.
    int Build(std::uint8_t address = 0x65) {
        out.fill(0xEE);  // the builder must clear the whole buffer itself
        return BuildRequest(*rec, address, out);
    }
};

TEST_F(RequestFixture, StatusPollBeforeAnyBlockCommand) {
    ASSERT_EQ(Build(0x67), 350);
    EXPECT_EQ(out[0], 0x30);
    EXPECT_EQ(out[1], 0xA5);
    EXPECT_EQ(out[2], 0x00);
    EXPECT_EQ(out[3], 0x67);
    EXPECT_EQ(out[4], 0x00);
    EXPECT_EQ(out[5], 0x00);
    for (int k = 6; k < 348; ++k)
        ASSERT_EQ(out[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_EQ(out[348], 0x55);
    EXPECT_EQ(out[349], 0xAA);
    // The buffer may be larger than the datagram; the rest of it must be zero too, not the 0xEE
    // put there before the call.
    for (std::size_t k = 350; k < out.size(); ++k)
        ASSERT_EQ(out[k], 0) << k;
}

// The block number travels low byte first, so 0x0193 gives 0x93 in byte 4 and 0x01 in byte 5. It
// is sent even though no command is pending, and it brings no payload with it.
TEST_F(RequestFixture, PollKeepsTheLastBlockNumber) {
    rec->pendingBlock = 0x0193;
    Build();
    EXPECT_EQ(out[4], 0x93);
    EXPECT_EQ(out[5], 0x01);
    for (int k = 38; k < 348; ++k)
        ASSERT_EQ(out[static_cast<std::size_t>(k)], 0) << k;
}

TEST_F(RequestFixture, TooSmallBufferBuildsNothing) {
    // One byte less than the 350 of a whole datagram.
    std::array<std::uint8_t, 349> small{};
    EXPECT_EQ(BuildRequest(*rec, 1, small), 0);
}

// Block writes: the payload is block pendingBlock of the area, nothing more.
struct BlockCase {
    std::uint8_t code;
    std::uint16_t block;
    // Block number times block length, written out so that the test does not repeat the builder's
    // own sum: block 404 of 60 bytes starts at 24240.
    std::size_t firstByte;  // of the area
    int length;
};

class BlockWriteTest : public RequestFixture, public ::testing::WithParamInterface<BlockCase> {};

// The default branch stands for kWriteSteps2700, the one remaining code in the suite; a new block
// code needs its own case here, or it would be compared with the wrong area.
std::span<std::uint8_t> AreaOf(InstallationRecord& r, std::uint8_t code) {
    switch (code) {
        case cmd::kWriteHeaders4700:
            return r.program4700.programHeaders;
        case cmd::kWriteStepOrder4700:
            return r.program4700.stepOrder;
        case cmd::kWriteStepSlots4700:
            return r.program4700.stepSlots;
        case cmd::kWriteHeaders2700:
            return r.program2700.programHeaders;
        default:
            return r.program2700.steps;
    }
}

TEST_P(BlockWriteTest, CarriesItsBlock) {
    const auto& c = GetParam();
    auto area = AreaOf(*rec, c.code);
    // The pattern runs from 1 to 251 and is never 0, so a payload byte can't be mistaken for
    // cleared padding. Its period fits none of the block lengths, so the neighbouring block holds
    // other values at the same place. Byte 24240, for example, is 24240 % 251 + 1 = 145.
    for (std::size_t k = 0; k < area.size(); ++k)
        area[k] = static_cast<std::uint8_t>(k % 251 + 1);
    rec->pendingCommand = c.code;
    rec->pendingBlock = c.block;
    ASSERT_EQ(Build(), 350);
    EXPECT_EQ(out[2], c.code);
    EXPECT_EQ(ReadU16(out, 4), c.block);
    for (int k = 0; k < c.length; ++k) {
        ASSERT_EQ(out[38 + static_cast<std::size_t>(k)], area[c.firstByte + static_cast<std::size_t>(k)])
            << k;
    }
    for (std::size_t k = 38 + static_cast<std::size_t>(c.length); k < 348; ++k)
        ASSERT_EQ(out[k], 0) << k;
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockWriteTest,
                         ::testing::Values(BlockCase{cmd::kWriteStepSlots4700, 404, 24240, 60},
                                           BlockCase{cmd::kWriteStepSlots4700, 0, 0, 60},
                                           BlockCase{cmd::kWriteHeaders4700, 9, 720, 80},
                                           BlockCase{cmd::kWriteStepOrder4700, 80, 4000, 50},
                                           BlockCase{cmd::kWriteHeaders2700, 3, 300, 100},
                                           BlockCase{cmd::kWriteSteps2700, 89, 7120, 80}));

// Block 404 is still sent in the suite above; 405 would start at byte 24300. The request keeps its
// full length, and the 0x11 fill would show if stray bytes of the area were copied.
TEST_F(RequestFixture, BlockOutsideTheAreaSendsAnEmptyPayload) {
    rec->program4700.stepSlots.fill(0x11);
    rec->pendingCommand = cmd::kWriteStepSlots4700;
    rec->pendingBlock = 405;
    ASSERT_EQ(Build(), 350);
    for (int k = 38; k < 348; ++k)
        ASSERT_EQ(out[static_cast<std::size_t>(k)], 0) << k;
}

// Names lie 26 bytes apart in the area but travel 25 bytes apart, so the builder has to copy name
// by name; one straight copy would shift the second name by a byte.
TEST_F(RequestFixture, NamesBlockSendsTwentyFiveCharactersPerName) {
    auto& names = rec->program4700.programNames;
    for (int n = 0; n < 100; ++n) {
        for (int c = 0; c < 25; ++c)
            names[static_cast<std::size_t>(n * 26 + c)] = static_cast<std::uint8_t>('A' + n % 26);
        names[static_cast<std::size_t>(n * 26 + 25)] = 0xFF;  // must not travel
    }
    rec->pendingCommand = cmd::kWriteNames4700;
    // With five names to a block, block 19 carries names 95 to 99. Name 95 is filled with 'A' + 95
    // % 26 = 'R', and the payload ends after 5 * 25 = 125 bytes.
    rec->pendingBlock = 19;
    Build();
    for (int n = 0; n < 5; ++n) {
        for (int c = 0; c < 25; ++c) {
            ASSERT_EQ(out[static_cast<std::size_t>(38 + n * 25 + c)], 'A' + (95 + n) % 26) << n << "/" << c;
        }
    }
    for (int k = 38 + 125; k < 348; ++k)
        ASSERT_EQ(out[static_cast<std::size_t>(k)], 0) << k;
}

struct ParameterCase {
    std::uint8_t code;
    int length;
};

class ParameterWriteTest : public RequestFixture, public ::testing::WithParamInterface<ParameterCase> {};

// The images start 0x10 apart, so at the same index they hold different bytes, and a command that
// sends the wrong image fails at its first byte. The highest value is 0x30 + 81 = 0x81, so nothing
// wraps round to 0.
TEST_P(ParameterWriteTest, CarriesTheWholeImage) {
    auto& p = rec->parameters;
    auto fill = [](auto& a, std::uint8_t base) {
        for (std::size_t k = 0; k < a.size(); ++k)
            a[k] = static_cast<std::uint8_t>(base + k);
    };
    fill(p.installation4700, 0x10);
    fill(p.calibration4700, 0x20);
    fill(p.relay4700, 0x30);
    fill(p.installation2700, 0x40);
    fill(p.calibration2700, 0x50);
    fill(p.relay2700, 0x60);
    const auto& c = GetParam();
    rec->pendingCommand = c.code;
    Build();
    std::span<const std::uint8_t> image;
    switch (c.code) {
        case 0x11:
            image = p.installation4700;
            break;
        case 0x13:
            image = p.calibration4700;
            break;
        case 0x15:
            image = p.relay4700;
            break;
        case 0x31:
            image = p.installation2700;
            break;
        case 0x33:
            image = p.calibration2700;
            break;
        default:
            image = p.relay2700;
            break;
    }
    // Checked before the loop, which would otherwise read past the end of a shorter image.
    ASSERT_EQ(static_cast<int>(image.size()), c.length);
    for (int k = 0; k < c.length; ++k)
        ASSERT_EQ(out[38 + static_cast<std::size_t>(k)], image[static_cast<std::size_t>(k)]);
    for (std::size_t k = 38 + static_cast<std::size_t>(c.length); k < 348; ++k)
        ASSERT_EQ(out[k], 0) << k;
}

INSTANTIATE_TEST_SUITE_P(Writes, ParameterWriteTest,
                         ::testing::Values(ParameterCase{0x11, 50}, ParameterCase{0x13, 64},
                                           ParameterCase{0x15, 82}, ParameterCase{0x31, 22},
                                           ParameterCase{0x33, 32}, ParameterCase{0x35, 22}));

// The 0x99 fill makes a payload visible if one of these codes were taken for a write of either
// area. The code itself must still reach byte 2 unchanged, even 0xFF.
TEST_F(RequestFixture, ReadsAndUnknownCodesAreHeaderOnly) {
    rec->parameters.installation4700.fill(0x99);
    rec->program4700.programHeaders.fill(0x99);
    for (std::uint8_t code : {std::uint8_t{0x12}, std::uint8_t{0x24}, std::uint8_t{0x28}, std::uint8_t{0x42},
                              std::uint8_t{0xFF}}) {
        rec->pendingCommand = code;
        Build();
        EXPECT_EQ(out[2], code);
        for (int k = 38; k < 348; ++k)
            ASSERT_EQ(out[static_cast<std::size_t>(k)], 0) << int(code) << "@" << k;
    }
}

TEST(BuildRequestContext, UsesTheControllerAddressOfTheTable) {
    test::TestContext t;
    // Index 4 lies behind the gateway, where the address is 253 less the index: 249.
    t.ctx->table.SetEntry(4, DeriveEntry({1, 0, 0, kArcnetGateway, 0, 0}, 4));
    Frame out{};
    ASSERT_EQ(BuildRequest(*t.ctx, 4, out), 350);
    EXPECT_EQ(out[3], 253 - 4);
}

}  // namespace
}  // namespace kalvent
