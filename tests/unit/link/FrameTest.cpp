/*
 * Pins the byte layout of the link frames from three sides: the status header, the block geometry
 * of the program areas and the command table. Status records are encoded into a buffer that ends
 * where the payload begins, compared byte by byte and decoded again, so an error made equally in
 * both directions still shows up against the fixed offsets. The layout and table tests then tie
 * payload sizes to block sizes and to the buffer limits.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "link/Frame.h"

namespace kalvent {
namespace {

// Positions of the status fields in an answer frame, checked with distinct values per field.
TEST(Frame, StatusFieldsSitAtTheirFrameOffsets) {
    StatusRecord s;
    s.answerCommand = 0x24;
    s.answerAddress = 0xFD;
    s.answerBlock = 0x0193;
    s.controllerVariant = 6;
    s.programNumber = 12;
    s.stepNumber = 3;
    s.stepFunction = 7;
    s.stepHours = 1;
    s.stepMinutes = 5;
    s.stepSeconds = 9;
    s.programState = 3;
    s.operatingMode = 0x50;
    // Outputs are numbered from bit 0 of the first byte: 0x01 in byte 0 is output 0, and 0x80 in
    // byte 4 is output 4 * 8 + 7 = 39. Inputs follow the same scheme, so 0x02 in byte 1 is input
    // 9.
    s.relayOutputs = {0x01, 0, 0, 0, 0x80};
    s.digitalInputs = {0, 0x02};
    s.analogValue[0] = 2345;
    s.analogValue[7] = -1250;
    s.humidity = 655;
    s.adcRaw[3] = 0xBEEF;
    s.chamberSetpoint = -1;
    s.coreSetpoint = 7200;
    s.batchNumber = -2;
    s.productNumber = 0x01020304;
    std::array<std::uint8_t, frame::kAnswerPayloadOffset> f{};
    EncodeStatus(s, f);

    EXPECT_EQ(f[2], 0x24);
    EXPECT_EQ(f[3], 0xFD);
    EXPECT_EQ(f[4], 0x93);
    EXPECT_EQ(f[5], 0x01);
    EXPECT_EQ(f[7], 6);
    EXPECT_EQ(f[14], 9);
    EXPECT_EQ(f[15], 5);
    EXPECT_EQ(f[16], 1);
    EXPECT_EQ(f[21], 3);
    EXPECT_EQ(f[25], 0x50);
    EXPECT_EQ(f[28], 0x01);
    EXPECT_EQ(f[32], 0x80);
    EXPECT_EQ(f[34], 0x02);
    // Multi-byte values go low byte first. Analog values take two bytes each from offset 38, which
    // puts index 7 at 38 + 2 * 7 = 52.
    EXPECT_EQ(f[38], 2345 & 0xFF);
    EXPECT_EQ(f[39], 2345 >> 8);
    EXPECT_EQ(f[52], static_cast<std::uint8_t>(-1250 & 0xFF));
    EXPECT_EQ(f[54], 655 & 0xFF);
    EXPECT_EQ(f[62], 0xEF);
    EXPECT_EQ(f[63], 0xBE);
    EXPECT_EQ(f[72], 0xFF);
    EXPECT_EQ(f[73], 0xFF);
    EXPECT_EQ(f[80], 0xFE);
    EXPECT_EQ(f[83], 0xFF);
    EXPECT_EQ(f[84], 0x04);
    EXPECT_EQ(f[87], 0x01);
    // Bytes that carry nothing stay zero.
    for (int k : {0, 1, 27, 35, 36, 37, 78, 79})
        EXPECT_EQ(f[static_cast<std::size_t>(k)], 0) << k;

    StatusRecord back = DecodeStatus(f);
    EXPECT_EQ(back.answerBlock, 0x0193);
    EXPECT_EQ(back.analogValue[7], -1250);
    EXPECT_EQ(back.adcRaw[3], 0xBEEF);
    EXPECT_EQ(back.batchNumber, -2);
    EXPECT_EQ(back.productNumber, 0x01020304);
    EXPECT_TRUE(back.RelayOutput(0));
    EXPECT_TRUE(back.RelayOutput(39));
    EXPECT_FALSE(back.RelayOutput(1));
    EXPECT_TRUE(back.DigitalInput(9));
}

TEST(Frame, EveryStatusByteRoundTrips) {
    // Fill the evaluated bytes with a pattern; the ignored ones (27, 35..37, 78, 79) are not
    // carried by the record and come back as zero.
    std::array<std::uint8_t, frame::kAnswerPayloadOffset> f{};
    // The factor 7 is odd, so no two positions in this short frame share a value and a swapped or
    // shifted byte cannot go unnoticed. Bytes 0 and 1 are left out because the status record does
    // not carry them.
    for (std::size_t k = 2; k < f.size(); ++k)
        f[k] = static_cast<std::uint8_t>(k * 7 + 1);
    std::array<std::uint8_t, frame::kAnswerPayloadOffset> g{};
    EncodeStatus(DecodeStatus(f), g);
    for (std::size_t k = 2; k < f.size(); ++k) {
        bool ignored = k == 27 || (k >= 35 && k <= 37) || k == 78 || k == 79;
        EXPECT_EQ(g[k], ignored ? 0 : f[k]) << "byte " << k;
    }
}

// Only the bytes that are present get read; fields beyond the end, such as the product number at
// 84 to 87, come back as zero. The length check is left to ParseAnswer, which rejects such a
// frame.
TEST(Frame, ShortFrameDecodesWithZeros) {
    std::vector<std::uint8_t> f{0x30, 0xA5, 0x12, 0x07};
    StatusRecord s = DecodeStatus(f);
    EXPECT_EQ(s.answerCommand, 0x12);
    EXPECT_EQ(s.answerAddress, 0x07);
    EXPECT_EQ(s.productNumber, 0);
}

struct LayoutCase {
    ProgramArea area;
    int blockSize, blockCount, wire;
};

class AreaLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AreaLayoutTest, MatchesTheImage) {
    const auto& c = GetParam();
    AreaLayout l = LayoutOf(c.area);
    EXPECT_EQ(l.blockSize, c.blockSize);
    EXPECT_EQ(l.blockCount, c.blockCount);
    EXPECT_EQ(l.wireBlockSize, c.wire);
}

// Names4700 is the one area whose stored block is larger than the block on the wire: 130 against
// 125 bytes, because each of its five names gains a terminator when stored.
INSTANTIATE_TEST_SUITE_P(Areas, AreaLayoutTest,
                         ::testing::Values(LayoutCase{ProgramArea::Headers4700, 80, 10, 80},
                                           LayoutCase{ProgramArea::StepOrder4700, 50, 81, 50},
                                           LayoutCase{ProgramArea::StepSlots4700, 60, 405, 60},
                                           LayoutCase{ProgramArea::Names4700, 130, 20, 125},
                                           LayoutCase{ProgramArea::Headers2700, 100, 4, 100},
                                           LayoutCase{ProgramArea::Steps2700, 80, 90, 80}));

TEST(Frame, CommandTableIsConsistent) {
    for (const auto& c : CommandTable()) {
        // Comparing addresses also proves that codes are unique: for a repeated code the lookup
        // could return only one of the two entries, and the other would fail here.
        EXPECT_EQ(FindCommand(c.code), &c);
        EXPECT_LE(c.requestPayload, frame::kRequestPayloadCapacity);
        EXPECT_LE(frame::kAnswerPayloadOffset + c.answerPayload, frame::kBufferSize);
        if (c.kind == CommandKind::BlockWrite) {
            // A block write carries the block in its request and a block read in its answer, so
            // each is held against the wire size and not the stored size.
            EXPECT_EQ(c.requestPayload, LayoutOf(c.area).wireBlockSize);
        }
        if (c.kind == CommandKind::BlockRead) {
            EXPECT_EQ(c.answerPayload, LayoutOf(c.area).wireBlockSize);
        }
    }
    EXPECT_EQ(FindCommand(0x42), nullptr);
    EXPECT_EQ(FindCommand(0xFF), nullptr);
}

}  // namespace
}  // namespace kalvent
