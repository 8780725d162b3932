/*
 * Pins down the text of a protocol file: head lines, title lines, tab-separated data lines and
 * file names. A status record goes in and one line without its line end comes out, with texts
 * taken from a TextStore and written as ISO 8859-1 bytes. The data line tests start from one
 * sample record and change single fields, so the numbers in the sample are tied to the expected
 * columns further down.
 */
#include <gtest/gtest.h>

#include "core/TextCodec.h"
#include "protocols/ProtocolFormat.h"
#include "texts/ProtocolTitleTexts.h"
#include "texts/StepAdvanceTexts.h"
#include "texts/StepFunctionTexts.h"
#include "texts/TextStore.h"

namespace kalvent {
namespace {

// One division and the whole number expected from it.
struct QuotientCase {
    int value;
    int divisor;
    int rounded;
};

class RoundedQuotientTest : public ::testing::TestWithParam<QuotientCase> {};

// Exact halves move away from zero on both sides: 150 / 100 gives 2 and -150 / 100 gives -2, while
// -149 / 100 gives -1. The table includes both ends of the 16-bit range, where -327.68 becomes
// -328 and 327.67 becomes 328.
TEST_P(RoundedQuotientTest, RoundsHalfAwayFromZero) {
    const auto& c = GetParam();
    EXPECT_EQ(RoundedQuotient(c.value, c.divisor), c.rounded) << c.value << " / " << c.divisor;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundedQuotientTest,
    ::testing::Values(QuotientCase{-150, 100, -2}, QuotientCase{-149, 100, -1}, QuotientCase{-50, 100, -1},
                      QuotientCase{-49, 100, 0}, QuotientCase{0, 100, 0}, QuotientCase{49, 100, 0},
                      QuotientCase{50, 100, 1}, QuotientCase{149, 100, 1}, QuotientCase{150, 100, 2},
                      QuotientCase{-32768, 100, -328}, QuotientCase{32767, 100, 328},
                      QuotientCase{-15, 10, -2}, QuotientCase{-14, 10, -1}, QuotientCase{-5, 10, -1},
                      QuotientCase{-4, 10, 0}, QuotientCase{4, 10, 0}, QuotientCase{5, 10, 1}));

// Splits at tabs and keeps empty columns, also one after a last tab, so n tabs give n + 1 columns
// and the indexes below stay right.
std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// Values are picked so that rounding and cutting off give different results. The measured 7250
// prints as 73, but the setpoints 7599, 709 and -1299 lose their fraction and print as 75, 70 and
// -12.
StatusRecord SampleStatus() {
    StatusRecord s;
    s.controllerVariant = 1;
    s.stepNumber = 4;
    s.stepFunction = 3;
    s.deltaT = 20;
    s.advanceFlags = 0x11;  // core temperature rising, Delta-T mode
    s.stepMinutes = 7;
    s.stepHours = 1;
    // Channels have distinct values, so a column read from the wrong one shows up: for variant 1,
    // channel 0 gives the chamber's 73, channel 4 the core's 68, channel 6 the first smoke value
    // 156 and channel 7 the catalyst's 235.
    s.analogValue = {7250, 1, 2222, 3, 6849, 1234, 1555, 2345};
    s.humidity = 655;
    s.chamberSetpoint = 7599;
    s.humiditySetpoint = 709;
    s.coreSetpoint = -1299;
    return s;
}

TEST(DataLineTest, FormatsTheSixteenColumns) {
    TextStore texts;
    const std::string line = DataLine(texts, 0, 1, SampleStatus());
    // The minute is right-aligned to six places. The step time has three places for the hours and
    // always two digits for the minutes, so 1 h 7 min is "  1:07".
    const std::string expected = "     1\t4\t73\t75\t66\t70\t68\t-12\t20\t" +
                                 ProtocolText(texts.Get(AdvanceText::DeltaT), 17) + "\t156\t0\t235\t" +
                                 ProtocolText(texts.Get(AdvanceText::CoreRising), 17) + "\t  1:07\t" +
                                 ProtocolText(FunctionRowText(texts, kToka4700Functions, 0, 3), 29);
    EXPECT_EQ(line, expected);
}

// The whole line with the German default texts, byte for byte (ISO 8859-1).
TEST(DataLineTest, WithTheDefaultTexts) {
    TextStore texts;
    StatusRecord s = SampleStatus();
    s.advanceFlags = 0x20;  // time-dependent, F-value mode
    s.stepFunction = 11;
    EXPECT_EQ(
        DataLine(texts, 0, 42, s),
        "    42\t4\t73\t75\t66\t70\t68\t-12\t20\tF-Wert          \t156\t0\t235\tZeitabh\xE4ngig    \t  1:07\t"
        "Fl\xFCssigrauch");
}

TEST(TitleLineTest, DefaultTitles) {
    TextStore texts;
    // The two tabs after Anlage leave a column without a title; in the values line the type name
    // stands there.
    EXPECT_EQ(TitleLine(texts.Get(ProtocolTitleText::HeadTitles)),
              "Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung");
    EXPECT_EQ(TitleLine(texts.Get(ProtocolTitleText::ColumnTitles)),
              "Minute\tSchritt\tKa-Ist\tKa-Soll\tFe-Ist\tFe-Soll\tKe-Ist\tKe-Soll\tDelta-T\tDT/"
              "FW\tRE1-Ist\tRE2-Ist\t"
              "Kat-Ist\tFort.\tStd/Min\tFunktion");
}

// A change to the sample record and the one column to look at, counted from zero. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct ColumnCase {
    const char* name;
    void (*change)(StatusRecord&);
    int column;
    std::string expected;
};

class DataLineColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(DataLineColumnTest, Column) {
    TextStore texts;
    StatusRecord s = SampleStatus();
    // Applied before the line is made; the columns not named in the case are not compared.
    GetParam().change(s);
    auto cols = Columns(DataLine(texts, 0, 999999, s));
    // Stops here on a wrong count, since the index below would otherwise run past the end.
    ASSERT_EQ(cols.size(), 16u);
    EXPECT_EQ(cols[static_cast<std::size_t>(GetParam().column)], GetParam().expected);
}

// Humidity stops at 100, so 1015 does not print as 102, and -16 prints as -1, unlike the chamber,
// where -150 goes to -2. The variant decides which channel is read: the core takes channel 2
// (2222, printed 22) for variant 5, and the catalyst takes channel 4 (6849, printed 685) for
// variant 2. The second smoke value is 0 for variant 1 and comes from channel 5 (1234, printed
// 123) for variant 6. Three-digit hours fill their places.
INSTANTIATE_TEST_SUITE_P(
    Table, DataLineColumnTest,
    ::testing::Values(
        ColumnCase{"HumidityLimited", [](StatusRecord& s) { s.humidity = 1015; }, 4, "100"},
        ColumnCase{"HumidityJustBelow", [](StatusRecord& s) { s.humidity = 994; }, 4, "99"},
        ColumnCase{"HumidityNegative", [](StatusRecord& s) { s.humidity = -16; }, 4, "-1"},
        ColumnCase{"ChamberMinus150", [](StatusRecord& s) { s.analogValue[0] = -150; }, 2, "-2"},
        ColumnCase{"ChamberMinus149", [](StatusRecord& s) { s.analogValue[0] = -149; }, 2, "-1"},
        ColumnCase{"Chamber49", [](StatusRecord& s) { s.analogValue[0] = 49; }, 2, "0"},
        ColumnCase{"Chamber50", [](StatusRecord& s) { s.analogValue[0] = 50; }, 2, "1"},
        ColumnCase{"SetpointTruncated", [](StatusRecord& s) { s.chamberSetpoint = -199; }, 3, "-1"},
        ColumnCase{"CoreFromChannel2ForVariant5", [](StatusRecord& s) { s.controllerVariant = 5; }, 6, "22"},
        ColumnCase{"CoreFromChannel4ForVariant3", [](StatusRecord& s) { s.controllerVariant = 3; }, 6, "68"},
        ColumnCase{"Smoke2ForVariant6", [](StatusRecord& s) { s.controllerVariant = 6; }, 11, "123"},
        ColumnCase{"Smoke2ZeroForVariant1", [](StatusRecord& s) { s.controllerVariant = 1; }, 11, "0"},
        ColumnCase{"CatalystFromChannel4ForVariant2", [](StatusRecord& s) { s.controllerVariant = 2; }, 12,
                   "685"},
        ColumnCase{"StepTime", [](StatusRecord& s) { s.stepHours = 123, s.stepMinutes = 5; }, 14, "123:05"},
        ColumnCase{"MinuteWidth", [](StatusRecord&) {}, 0, "999999"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// One flags byte and the two texts it must select, which are independent of each other.
struct TextCase {
    std::uint8_t advanceFlags;
    AdvanceText deltaMode;
    AdvanceText advance;
};

class AdvanceTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(AdvanceTextTest, PicksTheEntries) {
    TextStore texts;
    StatusRecord s = SampleStatus();
    s.advanceFlags = GetParam().advanceFlags;
    auto cols = Columns(DataLine(texts, 0, 1, s));
    // Columns 9 and 13 are the mode and the advance condition, counted from zero.
    EXPECT_EQ(cols[9], ProtocolText(texts.Get(GetParam().deltaMode), 17));
    EXPECT_EQ(cols[13], ProtocolText(texts.Get(GetParam().advance), 17));
}

// The upper half picks the mode: 1 is Delta-T, 2 is F-value, and 0 or 3 is none, as in 0x34. In
// the lower half, 1, 2 and 4 are core, chamber and humidity rising, and adding 8 turns them into
// falling: 0x19 is Delta-T with core falling. Combinations such as 3 or F fall back to
// time-dependent.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvanceTextTest,
    ::testing::Values(TextCase{0x00, AdvanceText::NoDeltaMode, AdvanceText::TimeDependent},
                      TextCase{0x01, AdvanceText::NoDeltaMode, AdvanceText::CoreRising},
                      TextCase{0x19, AdvanceText::DeltaT, AdvanceText::CoreFalling},
                      TextCase{0x22, AdvanceText::FValue, AdvanceText::ChamberRising},
                      TextCase{0x0A, AdvanceText::NoDeltaMode, AdvanceText::ChamberFalling},
                      TextCase{0x34, AdvanceText::NoDeltaMode, AdvanceText::HumidityRising},
                      TextCase{0x0C, AdvanceText::NoDeltaMode, AdvanceText::HumidityFalling},
                      TextCase{0x03, AdvanceText::NoDeltaMode, AdvanceText::TimeDependent},
                      TextCase{0x0F, AdvanceText::NoDeltaMode, AdvanceText::TimeDependent}));

// The same record is carried through the test, so the flag set for the interval shower stays set.
// It changes the name for type 2 but not for type 9, whose own table is used. The row within a
// table depends on the type as well.
TEST(StepFunctionNameTest, TablesPerModel) {
    TextStore texts;
    StatusRecord s;
    s.stepFunction = 12;
    EXPECT_EQ(StepFunctionName(texts, 2, s),
              ProtocolText(FunctionRowText(texts, kToka4700Functions, 2, 12), 29));
    s.stepFlags = 1;  // interval shower
    EXPECT_EQ(StepFunctionName(texts, 2, s),
              ProtocolText(texts.Get(Toka4700FunctionText::IntervalShower), 29));
    EXPECT_EQ(StepFunctionName(texts, 9, s),
              ProtocolText(FunctionRowText(texts, kToka4700KlimaFunctions, 1, 12), 29));
    s.stepFunction = 9;
    EXPECT_EQ(StepFunctionName(texts, 17, s),
              ProtocolText(FunctionRowText(texts, kToka2700Functions, 1, 9), 29));
    // Codes outside the model's row and unconfigured installations print no name.
    s.stepFunction = 10;
    EXPECT_EQ(StepFunctionName(texts, 17, s), "");
    s.stepFunction = 16;
    EXPECT_EQ(StepFunctionName(texts, 0, s), "");
    EXPECT_EQ(StepFunctionName(texts, -1, s), "");
}

TEST(TitleLineTest, PercentPairsBecomeTabs) {
    // Each pair gives one tab, so two in a row leave an empty column. A single percent sign at the
    // end gives a tab too.
    EXPECT_EQ(TitleLine(u"Anlage%s%sCharge%sDatum"), "Anlage\t\tCharge\tDatum");
    EXPECT_EQ(TitleLine(u"Minute%"), "Minute\t");
    EXPECT_EQ(TitleLine(U16("Zeitabhängig")), "Zeitabh\xE4ngig");
}

// The limit counts characters of the source text, before the pairs shrink to tabs. Of the 260
// characters the first 250 are used: 240 from the loop and 10 letters, which come out as 220
// bytes.
TEST(TitleLineTest, CutsAt250CharactersAndStaysOneLine) {
    std::u16string text;
    for (int k = 0; k < 30; ++k)
        text += u"Spalte%s";  // 240 characters
    text +=
        u"ABCDEFGHIJ"
        u"KLMNOPQRST";  // 260
    // Positions 100 and 101 fall on letters of a "Spalte", not on a pair, so the number of tabs
    // stays 30.
    text[100] = u'\n';
    text[101] = u'\x010A';  // its low byte is a line feed too
    const std::string line = TitleLine(text);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    // 30 pairs give 30 tabs and 180 letters; 10 letters fill the 250.
    EXPECT_EQ(line.size(), 30u * 7u + 10u);
    EXPECT_EQ(line.substr(line.size() - 10), "ABCDEFGHIJ");
}

TEST(ProtocolTextTest, ControlBytesBecomeBlanks) {
    // The last character is 0x100, whose low byte is zero, and it becomes a blank as well.
    EXPECT_EQ(ProtocolText(u"a\tb\rc\x0100", 10), "a b c ");
    // The length 5 keeps the zero byte inside the string; the limit of 4 then drops the z.
    EXPECT_EQ(ProtocolBytes(std::string("x\ny\0z", 5), 4), "x y ");
    EXPECT_EQ(ProtocolText(u"\x00C4\x00FC", 5), "\xC4\xFC");
}

TEST(ProtocolFileNameTest, ZeroPaddedFields) {
    // Day, month and two-digit year, then the time; the installation number is not padded. 12 May
    // 2024 gives 120524, and the year 2000 gives 00.
    EXPECT_EQ(ProtocolFileName(3, {2024, 5, 12, 10, 15, 0}), "E3_120524_101500.XLS");
    EXPECT_EQ(ProtocolFileName(24, {2000, 1, 2, 3, 4, 5}), "E24_020100_030405.XLS");
}

TEST(HeadLinesTest, ValuesAndBatchLine) {
    // Batch counter and batch number are separate fields: 17 goes into the values line and -4,
    // with its sign, into the batch line. The default program name keeps its trailing blanks.
    ProtocolHead h;
    h.installationNumber = 3;
    h.typeName = "Rauchanlage";
    h.batchCounter = 17;
    h.opened = {2026, 12, 1, 8, 5, 9};
    h.programNumber = 7;
    h.programName = DefaultProgramName();
    h.batchNumber = -4;
    h.productNumber = 123456;
    EXPECT_EQ(HeadValuesLine(h), "3\tRauchanlage\t17\t01.12.2026\t08:05:09\t7\t***                      ");
    EXPECT_EQ(HeadBatchLine(h), "Batch: -4\tProd.: 123456");
}

}  // namespace
}  // namespace kalvent
