/*
 * Checks how raw status numbers and codes become display texts, and which controller modes block a
 * transfer. Value and mode cases run as parameterised tables, one test per entry, so a new case
 * needs just another entry. The other tests fill a local StatusRecord or TextStore and call the
 * functions directly, sharing no state. Function names are compared with a direct lookup of the
 * expected table row, so rewording a text does not fail them.
 */
#include <gtest/gtest.h>

#include "core/TextCodec.h"
#include "link/StatusFormat.h"
#include "texts/StepFunctionTexts.h"

namespace kalvent {
namespace {

// raw is a fixed-point integer: 2345 is 23.45 in hundredths, 655 is 65.5 in tenths. In the cases
// below NumberDisplay gets no padding, while the other places right-align to six characters for
// hundredths and seven for tenths. That width is a minimum: -327.68 keeps its seven characters.
struct ValueCase {
    std::int32_t raw;
    ValueScale scale;
    ValuePlace place;
    const char* shown;
};

class FormatValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormatValueTest, Shows) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatValue(c.raw, c.scale, c.place), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatValueTest,
    ::testing::Values(ValueCase{2345, ValueScale::Hundredths, ValuePlace::NumberDisplay, "23.45"},
                      ValueCase{2345, ValueScale::Hundredths, ValuePlace::CalibrationPage, " 23.45"},
                      ValueCase{-1250, ValueScale::Hundredths, ValuePlace::NumberDisplay, "-12.50"},
                      ValueCase{-1250, ValueScale::Hundredths, ValuePlace::Overview, "-12.50"},
                      ValueCase{655, ValueScale::Tenths, ValuePlace::NumberDisplay, "65.5"},
                      ValueCase{655, ValueScale::Tenths, ValuePlace::Overview, "   65.5"},
                      ValueCase{-32768, ValueScale::Hundredths, ValuePlace::Overview, "-327.68"},
                      ValueCase{0, ValueScale::Tenths, ValuePlace::CalibrationPage, "    0.0"}));

TEST(StatusFormat, ChannelScales) {
    // The scale follows from the channel's position alone: 0 to 3 carry two decimals, 4 to 7 carry
    // one.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(AnalogChannelScale(k), ValueScale::Hundredths);
    for (int k = 4; k < 8; ++k)
        EXPECT_EQ(AnalogChannelScale(k), ValueScale::Tenths);
}

TEST(StatusFormat, Times) {
    StatusRecord s;
    s.stepHours = 1;
    s.stepMinutes = 5;
    s.stepSeconds = 9;
    s.waitHours = 255;
    s.waitMinutes = 59;
    s.waitSeconds = 0;
    // Hours are blank-padded to three columns, minutes and seconds zero-filled to two; 255 hours
    // fill the field exactly.
    EXPECT_EQ(StepTimeText(s), "  1:05:09");
    EXPECT_EQ(WaitTimeText(s), "255:59:00");
    EXPECT_EQ(BatchNumberText(-7), "BNr: -7");
    EXPECT_EQ(ProductNumberText(123456), "PNr: 123456");
}

TEST(StatusFormat, FunctionNamesByKind) {
    TextStore texts;
    // Kinds come in blocks of eight, and the row is the kind's place in its block: 9 is Klima row
    // 1 (9 - 8), 17 is Toka 2700 row 1 (17 - 16).
    EXPECT_EQ(ToUtf8(FunctionName(texts, 0, 3)), ToUtf8(FunctionRowText(texts, kToka4700Functions, 0, 3)));
    EXPECT_EQ(ToUtf8(FunctionName(texts, 7, 15)), ToUtf8(FunctionRowText(texts, kToka4700Functions, 7, 15)));
    EXPECT_EQ(ToUtf8(FunctionName(texts, 9, 2)),
              ToUtf8(FunctionRowText(texts, kToka4700KlimaFunctions, 1, 2)));
    EXPECT_EQ(ToUtf8(FunctionName(texts, 17, 9)), ToUtf8(FunctionRowText(texts, kToka2700Functions, 1, 9)));
    // Beyond the row or not configured: empty, never another type's entry.
    EXPECT_TRUE(FunctionName(texts, 0, 16).empty());
    // A Toka 2700 row ends at function 9, a Toka 4700 row at 15.
    EXPECT_TRUE(FunctionName(texts, 16, 10).empty());
    EXPECT_TRUE(FunctionName(texts, 24, 0).empty());

    StatusRecord s;
    s.stepFunction = 12;
    s.stepFlags = 1;
    // Flag 1 replaces the name of function 12 for kind 2, but Klima kind 9 keeps its table entry.
    EXPECT_EQ(ToUtf8(RecorderFunctionName(texts, 2, s)),
              ToUtf8(texts.Get(Toka4700FunctionText::IntervalShower)));
    EXPECT_EQ(ToUtf8(RecorderFunctionName(texts, 9, s)),
              ToUtf8(FunctionRowText(texts, kToka4700KlimaFunctions, 1, 12)));
    s.stepFlags = 0;
    EXPECT_EQ(ToUtf8(RecorderFunctionName(texts, 2, s)),
              ToUtf8(FunctionRowText(texts, kToka4700Functions, 2, 12)));
}

struct ModeCase {
    ParameterSet set;
    std::uint8_t mode;
    bool refused;
};

class ModeCheckTest : public ::testing::TestWithParam<ModeCase> {};

// The same mode can block one set and admit another: 0x11 refuses Installation but not
// Calibration.
TEST_P(ModeCheckTest, Refuses) {
    EXPECT_EQ(ParameterTransferRefused(GetParam().set, GetParam().mode), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeCheckTest,
                         ::testing::Values(ModeCase{ParameterSet::Installation, 0x11, true},
                                           ModeCase{ParameterSet::Installation, 0x50, true},
                                           ModeCase{ParameterSet::Installation, 0x12, false},
                                           ModeCase{ParameterSet::Calibration, 0x13, true},
                                           ModeCase{ParameterSet::Calibration, 0x14, true},
                                           ModeCase{ParameterSet::Calibration, 0x11, false},
                                           ModeCase{ParameterSet::Relay, 0x12, true},
                                           ModeCase{ParameterSet::Relay, 0x50, true},
                                           ModeCase{ParameterSet::Relay, 0x20, false}));

TEST(StatusFormat, ProgramDownloadModes) {
    EXPECT_TRUE(ProgramDownloadRefused(0x20));
    EXPECT_TRUE(ProgramDownloadRefused(0x50));
    EXPECT_FALSE(ProgramDownloadRefused(0x11));
    EXPECT_FALSE(ProgramDownloadRefused(0x00));
}

}  // namespace
}  // namespace kalvent
