/*
 * Checks the conversion between a stored program step and the eleven text cells of its table row,
 * in both directions, for the Toka4700, its Klima variant and the Toka2700. Format tests build a
 * step by hand and compare the cells. Parse tests select a program, hand a row to ParseRow and
 * read the step back, through LoadStep for the two large images and directly from steps for the
 * small one. The last tests tie the German texts used here to the defaults of TextStore.
 */
#include <gtest/gtest.h>

#include "core/TextCodec.h"
#include "programs/ProgramImages.h"
#include "support/GermanStepTexts.h"
#include "support/TestContext.h"
#include "texts/StepAdvanceTexts.h"
#include "texts/StepFunctionTexts.h"

namespace kalvent {
namespace {

using test::Pad16;

// Cells are filled from the left and the rest stay empty, so {"2", "70"} is a row with nine empty
// cells. The index is not checked: a list may hold at most the eleven cells of a StepRow.
StepRow Row(std::initializer_list<const char*> cells) {
    StepRow row;
    std::size_t k = 0;
    for (const char* c : cells)
        row[k++] = U16(c);
    return row;
}

// UTF-8 lets the expected cells be written as ordinary string literals.
std::vector<std::string> Utf8(const StepRow& row) {
    std::vector<std::string> out;
    for (const auto& c : row)
        out.push_back(ToUtf8(c));
    return out;
}

class StepRows : public ::testing::Test {
  protected:
    // Must stay the first member: the references below are bound from it, and members are
    // initialised in order of declaration.
    test::TestContext tc;
    Toka4700Image& toka4700 = tc.Programs().toka4700;
    Toka4700KlimaImage& toka4700Klima = tc.Programs().toka4700Klima;
    Toka2700Image& toka2700 = tc.Programs().toka2700;
    StepTexts t4700 = test::German4700();
    StepTexts klima = test::GermanKlima();

    // Goes through LoadStep before reading stepBuffer, so a test sees the loaded step and not what
    // ParseRow may have left in the buffer. ASSERT macros need a void function, hence EXPECT here.
    StepSlot Stored(LargeProgramImage& image, int step) {
        image.currentStep = static_cast<std::uint8_t>(step);
        EXPECT_FALSE(image.LoadStep());
        return image.stepBuffer;
    }
};

TEST_F(StepRows, Format4700ShowsModesAndShower) {
    // Slot order: program, function, minutes, hours, chamber, core, humidity, delta, mode flags,
    // shower flags and two checks. So 5, 1 is shown as 01:05.
    StepSlot s{3, 12, 5, 1, 100, 72, 40, 8, 0x9A, 1, 0, 0};
    // 72 °C is 161.6 °F and rounds to 162. The delta takes the same formula with its offset of 32:
    // 8 gives 46.4, shown as 46. Mode 0x9A splits into 0x80 Intervall, 0x10 Delta-T and 0x0A
    // -Kammertemper.
    EXPECT_EQ(Utf8(FormatRow4700(s, 2, t4700, TemperatureUnit::Fahrenheit)),
              (std::vector<std::string>{"2", "212", "40", "162", "01:05", "46", "Duschen", "-Kammertemper.  ",
                                        "Intervall       ", "Delta-T         ", "Intervalldusche "}));
    s.function = 4;
    s.modeFlags = 0xC3;  // humidity bits both set read as a signed -61: neither mode
    s.chamberTemp = 0;
    auto row = Utf8(FormatRow4700(s, 2, t4700, TemperatureUnit::Fahrenheit));
    // Zero is not converted; 0 °C would otherwise appear as 32.
    EXPECT_EQ(row[1], "0");
    EXPECT_EQ(row[7], "Zeitabhängig    ");
    EXPECT_EQ(row[8], "Ohne            ");
    // The shower flag is still 1, but function 4 is not the shower function, so the cell is blank.
    EXPECT_EQ(row[10], std::string(16, ' '));
}

TEST_F(StepRows, FormatKlimaLeavesDeltaAndShowerBlank) {
    // Delta 8, the Delta-T bit 0x10 and the shower flag are all set on purpose; the Klima row must
    // show none of them. Bit 0x40 gives Regelung.
    StepSlot s{3, 12, 5, 1, 100, 72, 40, 8, 0x5A, 1, 0, 0};
    auto row = Utf8(FormatRowKlima(s, 1, klima, TemperatureUnit::Celsius));
    EXPECT_EQ(row[5], "");
    EXPECT_EQ(row[6], "Lagern/Kühlen");
    EXPECT_EQ(row[8], "Regelung        ");
    EXPECT_EQ(row[9], std::string(10, ' '));
    EXPECT_EQ(row[10], std::string(15, ' '));
}

TEST_F(StepRows, Function11StoresThreePartialTimesAsStepTime) {
    toka4700.currentProgram = 20;
    // For function 11 the humidity, core and delta cells hold partial times in minutes. Their sum
    // replaces the time cell: 25 + 8 + 40 = 73 minutes, stored as 1:13 in place of 00:00.
    ASSERT_TRUE(toka4700.ParseRow(Row({"1", "80", "25", "8", "00:00", "40", "Flüssigrauch", "+Kerntemperatur",
                                       "Regelung", "Delta-T", "Intervalldusche"}),
                                  t4700, TemperatureUnit::Fahrenheit));
    StepSlot s = Stored(toka4700, 1);
    EXPECT_EQ(s.function, 11);
    EXPECT_EQ(s.humidity, 25);
    EXPECT_EQ(s.coreTemp, 8);  // partial times are minutes, never converted
    EXPECT_EQ(s.deltaTemp, 40);
    EXPECT_EQ(s.hours, 1);
    EXPECT_EQ(s.minutes, 13);
    // The option cells hold known texts, yet function 11 stores no flag for them.
    EXPECT_EQ(s.modeFlags, 0);
    EXPECT_EQ(s.showerFlags, 0);
    EXPECT_EQ(s.chamberTemp, 27);  // 80 °F
    // Formatting follows the same rule as parsing: as a temperature, 8 would appear as 46 in
    // Fahrenheit.
    EXPECT_EQ(Utf8(FormatRow4700(s, 1, t4700, TemperatureUnit::Fahrenheit))[3], "8");
}

struct PartialCase {
    const char *humidity, *core, *delta;
    int h, c, d, hours, minutes;
};
// StepRows already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Function11Clamps : public StepRows, public ::testing::WithParamInterface<PartialCase> {};
TEST_P(Function11Clamps, Table) {
    const auto& p = GetParam();
    toka4700.currentProgram = 20;
    // The time "7:7" appears in no expected result, because the sum of the partial times replaces
    // it.
    ASSERT_TRUE(
        toka4700.ParseRow(Row({"1", "0", p.humidity, p.core, "7:7", p.delta, "Flüssigrauch", "", "", "", ""}),
                          t4700, TemperatureUnit::Celsius));
    StepSlot s = Stored(toka4700, 1);
    EXPECT_EQ(s.humidity, p.h);
    EXPECT_EQ(s.coreTemp, p.c);
    EXPECT_EQ(s.deltaTemp, p.d);
    EXPECT_EQ(s.hours, p.hours);
    EXPECT_EQ(s.minutes, p.minutes);
}
// The partial times are limited to 2..30, 1..10 and 0..59 before they are added. So 1, 0, 0
// becomes 2 + 1 + 0 = 3 minutes, and 99 three times becomes 30 + 10 + 59 = 99 minutes, or 1:39.
// The last two rows straddle the full hour: 59 and 60 minutes.
INSTANTIATE_TEST_SUITE_P(Table, Function11Clamps,
                         ::testing::Values(PartialCase{"1", "0", "0", 2, 1, 0, 0, 3},
                                           PartialCase{"30", "10", "59", 30, 10, 59, 1, 39},
                                           PartialCase{"99", "99", "99", 30, 10, 59, 1, 39},
                                           PartialCase{"20", "10", "29", 20, 10, 29, 0, 59},
                                           PartialCase{"20", "10", "30", 20, 10, 30, 1, 0}));

TEST_F(StepRows, ParseMapsOptionTextsAndUnknownTextsToZero) {
    toka4700.currentProgram = 30;
    // The step cell "1+" still addresses step 1.
    ASSERT_TRUE(toka4700.ParseRow(Row({"1+", "482", "60", "212", "12:34", "32", "Kochen", "-Feuchte/Zeit",
                                       "Intervall", "F-Wert", "Dauerdusche"}),
                                  t4700, TemperatureUnit::Fahrenheit));
    StepSlot s = Stored(toka4700, 1);
    // 482, 212 and 32 °F are stored as 250, 100 and 0 °C. Mode 0xAC is 0x80 Intervall + 0x20
    // F-Wert + 0x0C -Feuchte/Zeit. The checks are taken from s itself, so they are not tested
    // here.
    EXPECT_EQ(s, (StepSlot{30, 8, 34, 12, 250, 100, 60, 0, 0xAC, 0, s.sum, s.negSum}));
    // Writes over the same step, so the zero mode flags below also show that nothing of 0xAC
    // survives.
    ASSERT_TRUE(toka4700.ParseRow(
        Row({"1", "70", "0", "0", "1:00", "0", "kein Name", "vorwärts", "?", "?", "Intervalldusche"}), t4700,
        TemperatureUnit::Celsius));
    s = Stored(toka4700, 1);
    EXPECT_EQ(s.function, 0);
    EXPECT_EQ(s.modeFlags, 0);
    EXPECT_EQ(s.showerFlags, 0);  // function 0 is not the shower function
    EXPECT_EQ(s.chamberTemp, 70);
}

TEST_F(StepRows, OnlyTheShowerFunctionStoresTheShowerFlag) {
    toka4700.currentProgram = 30;
    for (const char* function : {"Duschen", "Kochen"}) {
        ASSERT_TRUE(toka4700.ParseRow(
            Row({"1", "70", "0", "0", "1:00", "0", function, "", "", "", "Intervalldusche"}), t4700,
            TemperatureUnit::Celsius));
        const StepSlot s = Stored(toka4700, 1);
        EXPECT_EQ(s.showerFlags, s.function == kLargeShowerFunction ? 1 : 0) << function;
        // Formats the stored step again: the cell may begin with "Intervall" exactly when the flag
        // was stored.
        EXPECT_EQ(ToUtf8(FormatRow4700(s, 1, t4700, TemperatureUnit::Celsius)[10]).find("Intervall") == 0,
                  s.showerFlags == 1)
            << function;
    }
}

TEST_F(StepRows, ParseToleratesGarbageNumbersWithoutWrapping) {
    toka4700.currentProgram = 30;
    // Each number is limited to 0..255 before it is narrowed to a byte. Plain narrowing would turn
    // -5 into 251 and 300 into 44. Text without a number counts as 0.
    ASSERT_TRUE(toka4700.ParseRow(Row({"1", "-5", "300", "x", "99999999999:-3", "", "", "", "", "", ""}),
                                  t4700, TemperatureUnit::Celsius));
    StepSlot s = Stored(toka4700, 1);
    EXPECT_EQ(s.chamberTemp, 0);
    EXPECT_EQ(s.humidity, 255);
    EXPECT_EQ(s.coreTemp, 0);
    EXPECT_EQ(s.hours, 255);
    EXPECT_EQ(s.minutes, 0);
}

TEST_F(StepRows, RowOfAStepOutsideTheProgramStoresNothing) {
    toka4700.currentProgram = 30;
    // Comparing the encoded image catches a write to any step in it, not just to the addressed
    // one.
    auto before = toka4700.EncodeFile();
    EXPECT_FALSE(toka4700.ParseRow(Row({"2", "70"}), t4700, TemperatureUnit::Celsius));
    EXPECT_FALSE(toka4700.ParseRow(Row({"0", "70"}), t4700, TemperatureUnit::Celsius));
    EXPECT_EQ(toka4700.EncodeFile(), before);
}

TEST_F(StepRows, KlimaStoresNoDeltaAndNoShower) {
    toka4700Klima.currentProgram = 3;
    ASSERT_TRUE(toka4700Klima.ParseRow(Row({"1", "60", "80", "50", "2:30", "15", "Reifen", "+Kammertemper.",
                                            "Regelung", "Delta-T", "Intervalldusche"}),
                                       klima, TemperatureUnit::Celsius));
    StepSlot s = Stored(toka4700Klima, 1);
    EXPECT_EQ(s.function, 8);
    EXPECT_EQ(s.deltaTemp, 0);
    // 0x40 Regelung + 0x02 +Kammertemper.; the bit 0x10 for Delta-T is dropped, as is the delta of
    // 15.
    EXPECT_EQ(s.modeFlags, 0x42);
    EXPECT_EQ(s.showerFlags, 0);
    // Function 11 of the Klima is an ordinary step.
    ASSERT_TRUE(
        toka4700Klima.ParseRow(Row({"1", "60", "80", "50", "2:30", "15", "Nachreifen Ruhe", "", "", "", ""}),
                               klima, TemperatureUnit::Celsius));
    s = Stored(toka4700Klima, 1);
    EXPECT_EQ(s.function, 11);
    // On the Toka4700 this row would be limited to 30 + 10 + 15 minutes; here the time cell and
    // the humidity of 80 are kept.
    EXPECT_EQ(s.hours, 2);
    EXPECT_EQ(s.humidity, 80);
}

TEST_F(StepRows, FormatThenParseIsTheIdentityForEditableSteps) {
    for (TemperatureUnit unit : {TemperatureUnit::Celsius, TemperatureUnit::Fahrenheit}) {
        toka4700.currentProgram = 40;
        // Only modes that have a text of their own come back unchanged. One like 0xC3, with both
        // humidity bits set, is shown as "Ohne" and would lose them. Function 11 is left out below
        // because its time is recalculated.
        for (int modeInt : {0x00, 0x01, 0x09, 0x02, 0x0A, 0x44, 0x8C, 0x10, 0x20}) {
            for (int fInt : {0, 5, 12, 15}) {
                auto mode = static_cast<std::uint8_t>(modeInt);
                auto f = static_cast<std::uint8_t>(fInt);
                // The temperatures must survive rounding both ways: 17 °C is shown as 63 °F, which
                // is 17.2 °C and is stored as 17 again.
                StepSlot in{40, f, 59, 99, 250, 1, 99, 17, mode, 1, 0, 0};
                if (f != 12)
                    in.showerFlags = 0;
                toka4700.ParseRow(FormatRow4700(in, 1, t4700, unit), t4700, unit);
                StepSlot out = Stored(toka4700, 1);
                // The stored slot carries checks, so they are set here too before whole slots are
                // compared.
                in.SetChecks();
                EXPECT_EQ(out, in) << int(mode) << " " << int(f);
            }
        }
    }
}

TEST_F(StepRows, Format2700) {
    // The first byte packs two values: 0x58 is humidity 5 and function 8. Minutes, hours, chamber,
    // core, delta, a free byte and the mode follow.
    SmallStep s{0x58, 7, 2, 100, 0, 4, 0, 0x9D};
    auto row = Utf8(FormatRow2700(s, 9, test::German2700(0), 0, TemperatureUnit::Celsius));
    EXPECT_EQ(row,
              (std::vector<std::string>{"9", "100", "5", "0", "02:07", "4", "8 - Duschen", "-Kerntemperatur ",
                                        "Intervall       ", "Delta-T         ", "Dauerdusche     "}));
    // The same bytes under group 1 show no shower text, so the group decides which function is the
    // shower.
    EXPECT_EQ(Utf8(FormatRow2700(s, 9, test::German2700(1), 1, TemperatureUnit::Celsius))[10],
              std::string(16, ' '));
}

TEST_F(StepRows, Parse2700FindsTheFunctionAfterItsNumber) {
    toka2700.currentProgram = 10;
    // The free byte 0x77 and mode bit 0x40 have no cell in the row; both must still be there after
    // parsing.
    toka2700.stepBuffer = SmallStep{0, 0, 0, 0, 0, 0, 0x77, 0x40};
    ASSERT_TRUE(toka2700.ParseRow(Row({"3", "212", "4", "33", "1:15", "0", "3 - Heissrauch", "+Kammertemper.",
                                       "Intervall", "F-Wert", "ignored"}),
                                  test::German2700(0), TemperatureUnit::Fahrenheit, 16));
    EXPECT_EQ(toka2700.currentStep, 3);
    // Step 3 is index 2. 0x43 is humidity 4 with function 3.
    EXPECT_EQ(toka2700.steps[10][2], (SmallStep{0x43, 15, 1, 100, 1, 0, 0x77, 0xEA}));
    // Without the number prefix, and a name holding " - " itself.
    ASSERT_TRUE(toka2700.ParseRow(Row({"4", "0", "0", "0", "0:0", "0", "Ruhe-Schritt"}), test::German2700(0),
                                  TemperatureUnit::Celsius, 16));
    EXPECT_EQ(toka2700.steps[10][3].Function(), 0);
    StepTexts g4 = test::German2700(0);
    // The cell has to be split at its first " - "; a split at the last one would search for
    // "Kühlung" alone.
    g4.functions[2] = U16("Duschen - Kühlung");
    ASSERT_TRUE(toka2700.ParseRow(Row({"4", "0", "0", "0", "0:0", "0", "2 - Duschen - Kühlung"}), g4,
                                  TemperatureUnit::Celsius, 20));
    EXPECT_EQ(toka2700.steps[10][3].Function(), 2);
    EXPECT_FALSE(toka2700.ParseRow(Row({"10", "0"}), g4, TemperatureUnit::Celsius, 20));
}

struct RoundingCase {
    const char* time;
    int type, hours, minutes;
};
class Toka2700Rounding : public StepRows, public ::testing::WithParamInterface<RoundingCase> {};
TEST_P(Toka2700Rounding, Function7OfType17) {
    toka2700.currentProgram = 11;
    toka2700.stepBuffer = SmallStep{};
    ASSERT_TRUE(toka2700.ParseRow(Row({"1", "50", "0", "0", GetParam().time, "0", "7 - Flüssigrauch"}),
                                  test::German2700(1), TemperatureUnit::Celsius, GetParam().type));
    EXPECT_EQ(toka2700.steps[11][0].hours, GetParam().hours);
    EXPECT_EQ(toka2700.steps[11][0].minutes, GetParam().minutes);
    EXPECT_EQ(toka2700.steps[11][0].Function(), 7);
}
// Type 17 stores function 7 in even minutes from 6 to 58: 7 goes up to 8, 3 is raised to 6 and 70
// is cut to 58, while 0 stays 0. Types 16 and 18 keep the time as entered.
INSTANTIATE_TEST_SUITE_P(Table, Toka2700Rounding,
                         ::testing::Values(RoundingCase{"00:03", 17, 0, 6}, RoundingCase{"00:07", 17, 0, 8},
                                           RoundingCase{"01:10", 17, 0, 58}, RoundingCase{"00:00", 17, 0, 0},
                                           RoundingCase{"00:01", 17, 0, 6}, RoundingCase{"00:04", 17, 0, 6},
                                           RoundingCase{"00:06", 17, 0, 6}, RoundingCase{"00:41", 17, 0, 42},
                                           RoundingCase{"00:03", 18, 0, 3},
                                           RoundingCase{"01:10", 16, 1, 10}));

TEST(StepTexts, ComeFromTheGroupsRowOfTheStore) {
    TextStore texts;
    EXPECT_EQ(StepTexts::Toka4700(texts, 2).functions[5], FunctionRowText(texts, kToka4700Functions, 2, 5));
    EXPECT_EQ(StepTexts::Klima(texts, 7).functions[15],
              FunctionRowText(texts, kToka4700KlimaFunctions, 7, 15));
    EXPECT_EQ(StepTexts::Toka2700(texts, 3).functions[9], FunctionRowText(texts, kToka2700Functions, 3, 9));
    EXPECT_EQ(StepTexts::Toka2700(texts, 3).options[14], texts.Get(Toka2700AdvanceText::ContinuousShower));
    EXPECT_EQ(Toka2700Group(17), 1);
    // A type outside the known ones falls back to group 0 and gets -1 as shower function, which
    // equals no function number.
    EXPECT_EQ(Toka2700Group(5), 0);
    EXPECT_EQ(Toka2700ShowerFunction(5), -1);
}

}  // namespace
}  // namespace kalvent

namespace kalvent {
namespace {

// The defaults of the store are the texts the rows were designed with.
TEST(StepTexts, StoreDefaultsMatchTheRowTexts) {
    TextStore texts;
    // Only the option entries a row uses.
    auto same = [](const StepTexts& a, const StepTexts& b, std::initializer_list<int> options) {
        for (int k = 0; k < a.functionCount; ++k)
            EXPECT_EQ(ToUtf8(a.functions[k]), ToUtf8(b.functions[k])) << k;
        for (int k : options)
            EXPECT_EQ(ToUtf8(a.options[k]), ToUtf8(b.options[k])) << k;
    };
    // The deduced type is std::initializer_list<int>; its array lives as long as this variable, so
    // both calls may use it.
    const auto large = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    same(StepTexts::Toka4700(texts, 3), test::German4700(), large);
    same(StepTexts::Klima(texts, 0), test::GermanKlima(), large);
    same(StepTexts::Toka2700(texts, 1), test::German2700(1), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14});
}

}  // namespace
}  // namespace kalvent
