/*
 * Checks the two directions between an operator's text and the integer a parameter row stores.
 * ConvertEntry scales, rounds and clamps typed text, FormatValue renders the stored integer, and
 * StoredValue turns a rendered text back into an integer without applying the row's limits.
 * ReadNumber is tested by itself for how much of a text counts as a number. The rows come from the
 * program's own definition tables, so a changed limit or scale there also changes the numbers
 * expected here.
 */
#include <gtest/gtest.h>

#include <string>

#include "parameters/ParameterText.h"

namespace kalvent {
namespace {

ParamDefinition Def(ModelFamily model, ParameterSet set, int row) {
    return ParameterDefinitions::Definition(model, set, row);
}

// One typed text and its two expected results: the raw integer in the row's own scale, and that
// integer rendered again. The blanks in shown are part of the expectation: 7 characters for
// tenths, 8 for unscaled values, no padding for "1.250".
struct EntryCase {
    const char* what;
    ParamDefinition definition;
    const char* text;
    std::int32_t stored;
    const char* shown;
};

class EntryToValue : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryToValue, ClampsScalesAndShowsWhatIsStored) {
    const auto& c = GetParam();
    std::int32_t v = ConvertEntry(std::string_view(c.text), c.definition);
    EXPECT_EQ(v, c.stored);
    EXPECT_EQ(FormatValue(v, c.definition.scaleIndex), c.shown);
    // The UTF-16 entry of a page gives the same.
    std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(ConvertEntry(std::u16string_view(wide), c.definition), c.stored);
}

// Tenths: "0.66" gives 6.6 and rounds to 7, while "12" gives 120 and is cut to 99, shown as 9.9.
const auto kTemperatureMonitor =
    Def(ModelFamily::Toka4700, ParameterSet::Installation, 12);                       // scale 10, 0..99
const auto kMaxSetpoint = Def(ModelFamily::Toka4700, ParameterSet::Installation, 6);  // 0..250
// The Min of 5 matters here: "abc" holds no number and counts as 0, which is then raised to 5,
// just like "-5".
const auto kMaxCooling = Def(ModelFamily::Toka4700, ParameterSet::Installation, 7);   // 5..45
// The clamp follows Max and not the span, so an entry of 15 stays 15.
const auto kAfterRun = Def(ModelFamily::Toka4700, ParameterSet::Installation, 25);    // span 0..10, Max 15
// Thousandths: "1.25" is stored as 1250, and "40000" is far above the limit after scaling and ends
// at 32000.
const auto kRange = Def(ModelFamily::Toka4700, ParameterSet::Calibration, 0);         // 0..32.000
const auto kOffset = Def(ModelFamily::Toka4700, ParameterSet::Calibration, 1);        // +/-32000

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryToValue,
    ::testing::Values(EntryCase{"scaled tenths", kTemperatureMonitor, "0.7", 7, "    0.7"},
                      EntryCase{"rounded to nearest", kTemperatureMonitor, "0.66", 7, "    0.7"},
                      EntryCase{"scaled above max", kTemperatureMonitor, "12", 99, "    9.9"},
                      EntryCase{"above max", kMaxSetpoint, "300", 250, "     250"},
                      EntryCase{"in range", kMaxSetpoint, "180", 180, "     180"},
                      EntryCase{"negative", kMaxCooling, "-5", 5, "       5"},
                      EntryCase{"letters only", kMaxCooling, "abc", 5, "       5"},
                      EntryCase{"empty", kMaxSetpoint, "", 0, "       0"},
                      EntryCase{"leading blanks, trailing text", kMaxSetpoint, "   120 C", 120, "     120"},
                      EntryCase{"explicit plus", kMaxSetpoint, "+17", 17, "      17"},
                      EntryCase{"fraction rounds", kMaxSetpoint, "99.5", 100, "     100"},
                      EntryCase{"max beyond span text", kAfterRun, "15", 15, "      15"},
                      EntryCase{"letters before digits", kMaxSetpoint, "x12", 0, "       0"},
                      EntryCase{"huge number", kMaxSetpoint, "1e999", 250, "     250"},
                      EntryCase{"range above max", kRange, "40000", 32000, "32.000"},
                      EntryCase{"range as shown", kRange, "1.25", 1250, "1.250"},
                      EntryCase{"offset below min", kOffset, "-40000", -32000, "  -32000"},
                      EntryCase{"offset negative", kOffset, "-12", -12, "     -12"}),
    [](const auto& param) {
        // Test names may hold only letters, digits and underscores, so "fraction rounds" becomes
        // fraction_rounds. Two descriptions that differ only in punctuation would give the same
        // name, which gtest rejects.
        std::string name;
        for (char ch : std::string(param.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(ParameterText, RepeatedStoringNeverDrifts) {
    // "Übernehmen" stores the shown texts again and again; every value must come back unchanged.
    for (auto def : {kTemperatureMonitor, kRange, kOffset, kMaxSetpoint}) {
        // Byte rows are tried value by value, word rows in steps of 7 to keep the run short. As 7
        // and 10 share no factor, the steps still pass through every last digit.
        for (std::int32_t raw = def.min; raw <= def.max; raw += def.word ? 7 : 1) {
            std::int32_t v = raw;
            // Each round feeds on the result of the one before, so a rounding error would add up
            // instead of staying hidden.
            for (int round = 0; round < 3; ++round)
                v = StoredValue(FormatValue(v, def.scaleIndex), def);
            ASSERT_EQ(v, raw) << FormatValue(raw, def.scaleIndex);
        }
    }
}

TEST(ParameterText, StoringDoesNotClampButKeepsTheWidth) {
    // A default below Min (Toka 2700 sub-type 5, byte 3) survives storing from its text.
    EXPECT_EQ(StoredValue("0", kMaxCooling), 0);
    // The cut is at the largest unsigned byte, 255, and not at the row's Max of 250. The signed
    // word below stops at -32768 in the same way, past its Min of -32000.
    EXPECT_EQ(StoredValue("300", kMaxSetpoint), 255);
    EXPECT_EQ(StoredValue("-40000", kOffset), -32768);
}

TEST(ParameterText, ReadNumber) {
    EXPECT_DOUBLE_EQ(ReadNumber(" \t-1.5x"), -1.5);
    EXPECT_DOUBLE_EQ(ReadNumber(".5"), 0.5);
    EXPECT_DOUBLE_EQ(ReadNumber("2e1"), 20.0);
    // An "e" with no digits after it is not an exponent, so the number ends before it.
    EXPECT_DOUBLE_EQ(ReadNumber("2e"), 2.0);
    EXPECT_DOUBLE_EQ(ReadNumber("1e-999"), 0.0);
    EXPECT_DOUBLE_EQ(ReadNumber("-"), 0.0);
    // The C library's strtod would accept "nan" and "inf"; here they count as no number and give
    // 0.
    EXPECT_DOUBLE_EQ(ReadNumber("nan"), 0.0);
    EXPECT_DOUBLE_EQ(ReadNumber("inf"), 0.0);
    // A decimal comma ends the number, so the fraction is dropped.
    EXPECT_DOUBLE_EQ(ReadNumber("1,5"), 1.0);
}

}  // namespace
}  // namespace kalvent
