/*
 * Follows answer frames through ParseAnswer into the places they may change: the status and images
 * in the installation record, the PC-side parameter sets in the context, and the arrival events. A
 * frame with a bad head or an incomplete status header is rejected outright. Otherwise the header
 * is stored first-hand, and the payload counts only if it is long enough for its command and its
 * block number lies inside the area; if not, the result is HeaderOnly. The tests build frames with
 * known payload values, so each stored byte can be traced back to its position in the answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/Frame.h"
#include "link/ParameterLayout.h"
#include "link/ParseAnswer.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

// Keeps every arrival in order, so a test can tell a single event from a repeated one and see that
// a truncated answer raises none.
struct SeenEvents : LinkEvents {
    struct Arrival {
        int installation;
        ParameterSet set;
        bool toka2700;
    };
    std::vector<Arrival> arrivals;
    void ParameterSetArrived(int i, ParameterSet set, bool toka2700) override {
        arrivals.push_back({i, set, toka2700});
    }
};

// An answer of `length` bytes with a recognisable status and payload byte k = base + k.
std::vector<std::uint8_t> Answer(std::uint8_t command, std::uint16_t block, std::size_t payload,
                                 std::uint8_t base = 1) {
    std::vector<std::uint8_t> f(frame::kAnswerPayloadOffset + payload, 0);
    StatusRecord s;
    s.answerCommand = command;
    s.answerBlock = block;
    s.analogValue[0] = 2345;
    s.programNumber = 42;
    // ParseAnswer demands these two head bytes. They can be set before EncodeStatus because that
    // writes neither of them.
    f[0] = 0x30;
    f[1] = 0xA5;
    EncodeStatus(s, f);
    // The payload starts right behind the 88 header bytes. Values wrap at 256, so in a very long
    // answer they repeat.
    for (std::size_t k = 0; k < payload; ++k)
        f[88 + k] = static_cast<std::uint8_t>(base + k);
    return f;
}

// ctx refers to the context owned by t, so t has to be declared before it: members are initialised
// in the order of their declaration. Index 3 leaves neighbours on both sides, which lets tests
// notice writes that miss their set.
struct ParseFixture : ::testing::Test {
    test::TestContext t;
    Context& ctx = *t.ctx;
    SeenEvents events;
    static constexpr int kI = 3;
    InstallationRecord& Rec() { return ctx.Record(kI); }
    AnswerResult Parse(const std::vector<std::uint8_t>& f) { return ParseAnswer(ctx, kI, f, &events); }
};

// Each head byte is spoiled in turn while the rest of the frame stays valid. The head has to be
// checked before the first store, or the status would already have changed when the answer is
// refused.
TEST_F(ParseFixture, WrongHeadChangesNothing) {
    auto f = Answer(cmd::kReadInstallation4700, 0, 50);
    f[0] = 0x31;
    EXPECT_EQ(Parse(f), AnswerResult::Rejected);
    EXPECT_EQ(Rec().status.Load().analogValue[0], 0);
    EXPECT_EQ(Rec().parameters.installation4700[0], 0);
    EXPECT_EQ(ctx.parameterBlock[InstallationSetAt(kI)], 0);
    EXPECT_TRUE(events.arrivals.empty());
    f[0] = 0x30;
    f[1] = 0xA4;
    EXPECT_EQ(Parse(f), AnswerResult::Rejected);
}

TEST_F(ParseFixture, AnswerShorterThanTheStatusHeaderIsRejected) {
    auto f = Answer(0, 0, 0);
    // 87 bytes is one short of the header. The frame is refused as a whole, even though the
    // program number it contains is complete.
    f.resize(87);
    EXPECT_EQ(Parse(f), AnswerResult::Rejected);
    EXPECT_EQ(Rec().status.Load().programNumber, 0);
}

TEST_F(ParseFixture, StatusPollStoresTheHeader) {
    EXPECT_EQ(Parse(Answer(0, 0, 0)), AnswerResult::Stored);
    EXPECT_EQ(Rec().status.Load().analogValue[0], 2345);
    EXPECT_EQ(Rec().status.Load().programNumber, 42);
}

// Block 7 of 60-byte blocks fills bytes 420 to 479. Byte 480 belongs to block 8 and has to stay
// zero.
TEST_F(ParseFixture, BlockAnswerUpdatesLiveValuesLikeAPoll) {
    EXPECT_EQ(Parse(Answer(cmd::kReadStepSlots4700, 7, 60)), AnswerResult::Stored);
    EXPECT_EQ(Rec().status.Load().analogValue[0], 2345);
    EXPECT_EQ(Rec().program4700.stepSlots[7 * 60], 1);
    EXPECT_EQ(Rec().program4700.stepSlots[7 * 60 + 59], 60);
    EXPECT_EQ(Rec().program4700.stepSlots[7 * 60 + 60], 0);
}

// The same 50 bytes are stored twice, once in the record's image and once in the context's
// parameter block at the place of this installation, and one event reports them.
TEST_F(ParseFixture, InstallationParametersGoToImageAndPcSet) {
    EXPECT_EQ(Parse(Answer(cmd::kReadInstallation4700, 0, 50)), AnswerResult::Stored);
    for (std::size_t k = 0; k < 50; ++k) {
        ASSERT_EQ(Rec().parameters.installation4700[k], k + 1);
        ASSERT_EQ(ctx.parameterBlock[InstallationSetAt(kI) + k], k + 1);
    }
    EXPECT_EQ(ctx.parameterBlock[InstallationSetAt(kI) - 1], 0);  // neighbours untouched
    EXPECT_EQ(ctx.parameterBlock[InstallationSetAt(kI) + 50], 0);
    ASSERT_EQ(events.arrivals.size(), 1u);
    EXPECT_EQ(events.arrivals[0].installation, kI);
    EXPECT_EQ(events.arrivals[0].set, ParameterSet::Installation);
    EXPECT_FALSE(events.arrivals[0].toka2700);
}

// Where each parameter answer lands: image bytes and PC-side set bytes.
struct ParamCase {
    std::uint8_t code;
    std::size_t payload;
    ParameterSet set;
    bool toka2700;
};

class ParameterAnswerTest : public ParseFixture, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(ParameterAnswerTest, StoresImageAndSet) {
    const auto& c = GetParam();
    // Payload values here run from 1 to at most 82, so none equals the filler 0xCC, and any byte
    // that differs from it afterwards was written by the parser.
    ctx.relayParameterBlock.fill(0xCC);
    ctx.parameterBlock.fill(0xCC);
    ASSERT_EQ(Parse(Answer(c.code, 0, c.payload)), AnswerResult::Stored);
    auto& p = Rec().parameters;
    std::span<const std::uint8_t> image;
    switch (c.set) {
        case ParameterSet::Installation:
            // The arrays for the two controller types differ in length, so one branch is turned
            // into a span to give both branches a common type.
            image = c.toka2700 ? std::span<const std::uint8_t>(p.installation2700) : p.installation4700;
            break;
        case ParameterSet::Calibration:
            image = c.toka2700 ? std::span<const std::uint8_t>(p.calibration2700) : p.calibration4700;
            break;
        case ParameterSet::Relay:
            image = c.toka2700 ? std::span<const std::uint8_t>(p.relay2700) : p.relay4700;
            break;
    }
    ASSERT_EQ(image.size(), c.payload);
    for (std::size_t k = 0; k < c.payload; ++k)
        ASSERT_EQ(image[k], k + 1) << k;

    // The PC-side set: what changed must be exactly the bytes the answer owns.
    std::vector<std::size_t> changed;
    if (c.set == ParameterSet::Relay) {
        for (std::size_t k = 0; k < ctx.relayParameterBlock.size(); ++k) {
            if (ctx.relayParameterBlock[k] != 0xCC)
                changed.push_back(k);
        }
    } else {
        for (std::size_t k = 0; k < ctx.parameterBlock.size(); ++k) {
            if (ctx.parameterBlock[k] != 0xCC)
                changed.push_back(k);
        }
    }
    std::vector<std::size_t> expected;
    if (c.set == ParameterSet::Installation) {
        for (std::size_t k = 0; k < c.payload; ++k)
            expected.push_back(InstallationSetAt(kI) + k);
    } else if (c.set == ParameterSet::Calibration) {
        for (std::size_t k = 0; k < c.payload; ++k)
            expected.push_back(CalibrationSetAt(kI) + k);
    } else if (!c.toka2700) {
        // The image keeps all 82 bytes, but only the first 80 belong to the PC-side set.
        for (std::size_t k = 0; k < 80; ++k)
            expected.push_back(RelaySetAt(kI) + k);
    } else {
        // The short relay answer is spread out: each of ten columns takes two bytes at the start
        // of a group of five, and the other three keep their content. Column 3, for example, puts
        // payload bytes 6 and 7 at offsets 15 and 16. The last two of the 22 bytes reach the image
        // only.
        for (std::size_t col = 0; col < 10; ++col) {
            expected.push_back(RelaySetAt(kI) + 5 * col);
            expected.push_back(RelaySetAt(kI) + 5 * col + 1);
        }
    }
    // Both lists are in ascending order, so comparing them finds missing writes as well as stray
    // ones.
    ASSERT_EQ(changed, expected);
    auto bytes = c.set == ParameterSet::Relay ? std::span<const std::uint8_t>(ctx.relayParameterBlock)
                                              : std::span<const std::uint8_t>(ctx.parameterBlock);
    // The offsets were listed in payload order, so the nth one must hold payload byte n, whose
    // value is n + 1.
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(bytes[expected[n]], n + 1) << n;
    ASSERT_EQ(events.arrivals.size(), 1u);
    EXPECT_EQ(events.arrivals[0].set, c.set);
    EXPECT_EQ(events.arrivals[0].toka2700, c.toka2700);
}

// Two command codes lead to each set, and the answers to both store it and raise the event.
INSTANTIATE_TEST_SUITE_P(Answers, ParameterAnswerTest,
                         ::testing::Values(ParamCase{0x11, 50, ParameterSet::Installation, false},
                                           ParamCase{0x12, 50, ParameterSet::Installation, false},
                                           ParamCase{0x13, 64, ParameterSet::Calibration, false},
                                           ParamCase{0x14, 64, ParameterSet::Calibration, false},
                                           ParamCase{0x15, 82, ParameterSet::Relay, false},
                                           ParamCase{0x16, 82, ParameterSet::Relay, false},
                                           ParamCase{0x31, 22, ParameterSet::Installation, true},
                                           ParamCase{0x32, 22, ParameterSet::Installation, true},
                                           ParamCase{0x33, 32, ParameterSet::Calibration, true},
                                           ParamCase{0x34, 32, ParameterSet::Calibration, true},
                                           ParamCase{0x35, 22, ParameterSet::Relay, true},
                                           ParamCase{0x36, 22, ParameterSet::Relay, true}));

// A parameter set is taken whole or not at all: with 49 of 50 bytes, neither the image nor the
// PC-side set may change, and no event is raised.
TEST_F(ParseFixture, TruncatedParameterAnswerKeepsImageAndSet) {
    Rec().parameters.installation4700.fill(0x77);
    ctx.parameterBlock.fill(0x77);
    auto f = Answer(cmd::kWriteInstallation4700, 0, 49);  // one byte short
    EXPECT_EQ(Parse(f), AnswerResult::HeaderOnly);
    EXPECT_EQ(Rec().status.Load().analogValue[0], 2345);  // the header still counts
    EXPECT_EQ(Rec().parameters.installation4700[0], 0x77);
    EXPECT_EQ(ctx.parameterBlock[InstallationSetAt(kI)], 0x77);
    EXPECT_TRUE(events.arrivals.empty());
    // Header only, no payload at all: the classic parser would have zeroed the set here.
    EXPECT_EQ(Parse(Answer(cmd::kReadRelay4700, 0, 0)), AnswerResult::HeaderOnly);
    EXPECT_EQ(Rec().parameters.relay4700[0], 0);
}

TEST_F(ParseFixture, TruncatedBlockAnswerIsNotStored) {
    Rec().program4700.stepSlots.fill(0x77);
    // Block 2 would begin at byte 120; with 59 of 60 bytes nothing of it is copied.
    EXPECT_EQ(Parse(Answer(cmd::kReadStepSlots4700, 2, 59)), AnswerResult::HeaderOnly);
    EXPECT_EQ(Rec().program4700.stepSlots[120], 0x77);
}

// answerBlock at the end of each area is stored; one past it is dropped.
struct EdgeCase {
    std::uint8_t code;
    std::uint16_t lastBlock;
    std::size_t payload;
};

class BlockEdgeTest : public ParseFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BlockEdgeTest, LastBlockStoredNextOneDropped) {
    const auto& c = GetParam();
    auto before = Rec().program4700;  // copies are fine: this is a test
    auto before27 = Rec().program2700;
    // The block number comes from the frame and can be any 16-bit value, so it has to be checked
    // before it becomes an offset. Step slot block 405 would start at 405 * 60 = 24300, just past
    // the end of the area. 0xFFFF covers the far end of the range.
    EXPECT_EQ(Parse(Answer(c.code, static_cast<std::uint16_t>(c.lastBlock + 1), c.payload)),
              AnswerResult::HeaderOnly);
    EXPECT_EQ(Parse(Answer(c.code, 0xFFFF, c.payload)), AnswerResult::HeaderOnly);
    EXPECT_TRUE(Rec().program4700.stepSlots == before.stepSlots &&
                Rec().program4700.programNames == before.programNames &&
                Rec().program4700.stepOrder == before.stepOrder &&
                Rec().program4700.programHeaders == before.programHeaders &&
                Rec().program2700.steps == before27.steps &&
                Rec().program2700.programHeaders == before27.programHeaders);
    EXPECT_EQ(Parse(Answer(c.code, c.lastBlock, c.payload)), AnswerResult::Stored);
}

// The last block is the block count less one, and the payload is the wire size, which is why the
// names use 125 and not 130.
INSTANTIATE_TEST_SUITE_P(Areas, BlockEdgeTest,
                         ::testing::Values(EdgeCase{0x24, 9, 80}, EdgeCase{0x25, 80, 50},
                                           EdgeCase{0x26, 404, 60}, EdgeCase{0x28, 19, 125},
                                           EdgeCase{0x44, 3, 100}, EdgeCase{0x46, 89, 80}));

// 404 * 60 = 24240, and the 60 bytes end at 24299, the last byte of the area.
TEST_F(ParseFixture, LastStepSlotBlockFillsTheEndOfTheArea) {
    ASSERT_EQ(Parse(Answer(cmd::kReadStepSlots4700, 404, 60)), AnswerResult::Stored);
    EXPECT_EQ(Rec().program4700.stepSlots[24240], 1);
    EXPECT_EQ(Rec().program4700.stepSlots[24299], 60);
    EXPECT_EQ(Rec().program4700.stepSlots[24239], 0);
}

// The wire carries five names of 25 bytes without terminators, while storage gives each 26. Name 2
// comes from payload bytes 50 to 74, goes to 52 to 76 and gets its zero at 77. The 0xFF filler
// proves that the zero is written and was not there before.
TEST_F(ParseFixture, NamesAnswerTerminatesEveryName) {
    Rec().program4700.programNames.fill(0xFF);
    ASSERT_EQ(Parse(Answer(cmd::kReadNames4700, 0, 125)), AnswerResult::Stored);
    const auto& names = Rec().program4700.programNames;
    for (std::size_t n = 0; n < 5; ++n) {
        for (std::size_t c = 0; c < 25; ++c)
            ASSERT_EQ(names[n * 26 + c], n * 25 + c + 1) << n << "/" << c;
        EXPECT_EQ(names[n * 26 + 25], 0) << n;
    }
    EXPECT_EQ(names[130], 0xFF);  // block 1 untouched
}

// Stored does not imply a changed image: the answer to a block write is accepted at full length,
// yet its payload is not copied into the program area.
TEST_F(ParseFixture, WriteAnswersForProgramBlocksStoreNothing) {
    Rec().program4700.programHeaders.fill(0x55);
    EXPECT_EQ(Parse(Answer(cmd::kWriteHeaders4700, 0, 80)), AnswerResult::Stored);
    EXPECT_EQ(Rec().program4700.programHeaders[0], 0x55);
}

// The command sets the length to copy, not the frame: 22 of 900 bytes are taken. Copying the rest
// would run over the sets that follow in the shared parameter block.
TEST_F(ParseFixture, LongAnswerStoresOnlyThePayloadItsCommandOwns) {
    auto f = Answer(cmd::kReadInstallation2700, 0, 900);
    ctx.parameterBlock.fill(0xCC);
    ASSERT_EQ(Parse(f), AnswerResult::Stored);
    EXPECT_EQ(ctx.parameterBlock[InstallationSetAt(kI) + 21], 22);
    EXPECT_EQ(ctx.parameterBlock[InstallationSetAt(kI) + 22], 0xCC);
}

// The index has to be refused at both ends before a record is looked up, even when the frame
// itself is valid.
TEST(ParseAnswerContext, InstallationOutsideTheTableIsRejected) {
    test::TestContext t;
    auto f = Answer(0, 0, 0);
    EXPECT_EQ(ParseAnswer(*t.ctx, -1, f), AnswerResult::Rejected);
    EXPECT_EQ(ParseAnswer(*t.ctx, 24, f), AnswerResult::Rejected);
}

}  // namespace
}  // namespace kalvent
