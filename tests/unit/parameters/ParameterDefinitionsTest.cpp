// The definition tables against the published tables, transcribed here as data on their own
// (not taken from the production tables), so that a slip in either copy shows up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextCodec.h"
#include "parameters/ParameterDefinitions.h"
#include "texts/ControllerListTexts.h"
#include "texts/StepFunctionTexts.h"

namespace kalvent {
namespace {

constexpr int kSubType = -1;   // default is the sub-type itself
constexpr int kPassword = -2;  // factory password, left to us within the limits

// One published row: byte is the position in the installation block, min and max are raw limits,
// and divisor turns the raw value into the shown one. With divisor 10 a default of 10 means 1.0. A
// negative def is one of the two markers above and is not compared literally.
struct ExpectedRow {
    int byte, min, max, divisor, def;
};

// Limits and divisor hold for all sub-types of this model, only the default differs, so def is
// indexed by sub-type 0 to 7.
struct Expected2700Row {
    int byte, min, max, divisor;
    int def[8];
};

// *Toka 4700 installation parameters*
const ExpectedRow k4700[] = {
    {0, 0, 7, 1, kSubType},   {1, 0, 77, 1, 30},   {2, 0, 77, 1, 0},    {3, 0, 99, 1, kPassword},
    {4, 0, 99, 1, kPassword}, {5, 0, 99, 1, 2},    {6, 0, 250, 1, 180}, {7, 5, 45, 1, 45},
    {8, 1, 30, 1, 15},        {9, 0, 10, 1, 1},    {10, 5, 99, 1, 5},   {11, 5, 99, 1, 5},
    {12, 0, 99, 10, 0},       {13, 5, 45, 1, 15},  {14, 0, 99, 1, 3},   {15, 0, 99, 1, 10},
    {16, 5, 99, 1, 5},        {17, 5, 99, 1, 5},   {18, 0, 99, 1, 3},   {19, 0, 99, 1, 80},
    {20, 0, 99, 1, 2},        {21, 0, 99, 1, 40},  {22, 0, 10, 1, 3},   {23, 0, 255, 1, 0},
    {24, 0, 20, 1, 10},       {25, 0, 15, 1, 10},  {26, 0, 45, 1, 35},  {27, 5, 99, 1, 5},
    {28, 0, 99, 1, 5},        {29, 5, 99, 1, 5},   {30, 0, 99, 1, 0},   {31, 0, 99, 1, 15},
    {32, 0, 255, 1, 0},       {33, 0, 255, 1, 0},  {34, 0, 255, 1, 0},  {35, 0, 99, 1, 10},
    {36, 0, 99, 1, 10},       {37, 0, 10, 1, 6},   {38, 0, 20, 1, 0},   {39, 0, 255, 1, 0},
    {40, 0, 255, 1, 0},       {41, 0, 255, 1, 30}, {42, 0, 255, 1, 30}, {43, 0, 200, 1, 104},
    {44, 0, 200, 1, 0},       {45, 0, 50, 1, 0},   {46, 0, 173, 1, 3},  {47, 0, 253, 1, 0},
};
// *Toka 4700 Klima installation parameters*
const ExpectedRow kKlima[] = {
    {0, 0, 7, 1, kSubType},   {1, 0, 77, 1, 30},    {2, 0, 77, 1, 1},    {3, 0, 99, 1, kPassword},
    {4, 2, 99, 1, kPassword}, {5, 0, 99, 1, 2},     {6, 0, 250, 1, 50},  {7, 5, 45, 1, 45},
    {8, 1, 30, 1, 10},        {9, 0, 10, 1, 1},     {10, 5, 99, 1, 5},   {11, 5, 99, 1, 5},
    {12, 0, 99, 10, 0},       {13, 0, 99, 10, 10},  {14, 0, 99, 10, 10}, {15, 0, 255, 1, 20},
    {16, 0, 255, 1, 3},       {17, 0, 255, 1, 20},  {18, 0, 99, 1, 3},   {19, 0, 10, 1, 3},
    {20, 0, 99, 1, 30},       {21, 0, 99, 1, 40},   {22, 0, 99, 1, 30},  {23, 0, 10, 1, 5},
    {24, 0, 20, 1, 10},       {25, 0, 15, 1, 10},   {26, 0, 45, 1, 0},   {27, 5, 99, 1, 7},
    {28, 0, 99, 1, 20},       {29, 5, 99, 1, 7},    {30, 0, 99, 1, 12},  {31, 5, 200, 1, 120},
    {32, 0, 99, 1, 30},       {33, 0, 99, 1, 10},   {34, 0, 255, 1, 20}, {35, 0, 10, 1, 0},
    {36, 0, 99, 10, 2},       {37, 0, 255, 1, 0},   {38, 0, 255, 10, 0}, {39, 0, 255, 10, 0},
    {40, 0, 255, 10, 0},      {41, 0, 255, 10, 9},  {42, 0, 255, 10, 9}, {43, 0, 255, 10, 9},
    {44, 0, 255, 10, 9},      {45, 0, 200, 1, 104}, {46, 0, 177, 1, 0},  {47, 0, 253, 1, 0},
};
// *Toka 2700 installation parameters*
const Expected2700Row k2700[] = {
    {0, 0, 7, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
    {1, 0, 99, 1, {2, 2, 2, 2, 2, 2, 2, 2}},
    {2, 0, 210, 1, {180, 180, 180, 180, 120, 180, 180, 180}},
    {3, 5, 45, 1, {45, 45, 45, 45, 45, 0, 45, 45}},
    {4, 0, 30, 1, {15, 15, 15, 15, 15, 5, 15, 15}},
    {5, 0, 10, 1, {3, 3, 3, 3, 1, 0, 3, 3}},
    {6, 5, 99, 1, {5, 5, 5, 5, 5, 5, 5, 5}},
    {7, 5, 99, 1, {5, 5, 5, 5, 5, 5, 5, 5}},
    {8, 0, 99, 1, {3, 3, 3, 3, 5, 0, 3, 3}},
    {9, 0, 30, 1, {15, 0, 15, 2, 1, 0, 15, 15}},
    {10, 0, 99, 1, {20, 20, 20, 0, 0, 0, 20, 20}},
    {11, 0, 255, 1, {50, 50, 50, 50, 50, 50, 50, 50}},
    {12, 0, 255, 1, {0, 5, 0, 15, 0, 0, 0, 0}},
    {13, 0, 255, 1, {0, 5, 0, 2, 0, 0, 0, 0}},
    {14, 0, 255, 1, {0, 25, 0, 0, 0, 0, 0, 0}},
    {15, 0, 255, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    {16, 0, 77, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    {17, 0, 77, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    {18, 0, 177, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    {19, 0, 253, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
};
// Indexed by sub-type. Each entry is two adjacent literals that the compiler joins into 160
// digits, or 80 bytes; the comma after the second literal separates the sub-types, so losing one
// would merge two entries.
const char* const kRelay4700Hex[8] = {
    "802900000087e50090158b650890154bda08d21547da08d2158b650880148b6a0880144b5a08b2158bea0c001487e508001487e9"
    "0200148bea3080148b294000048b290080044b198000044719000104",
    "802900000087e50190158b650890154bda09d21547da01d2158b650880148b6a0880144b5a08b2158bea0d001487e509001487e9"
    "0300148bea3080148b294000048b290080044b298000044719000104",
    "802900000087e50190158b650890154bda09de154bda09de158b650880148b6a0880144b5a08be158bea0d001487e509001487e9"
    "0300148bea3080148b294000048b290080044b298000044719000104",
    "802900000084e5019015886508901548da09d21544da09d2158265098014826a088014485a08b21588ea0d001488e50b001484e9"
    "0b001488ea3080148829400004882900800448198000044419000104",
    "800900000044c9008015484908801544c508d61584c508d6154849088014884a088014884508b61584ca0c801444c908801484c9"
    "02801488ca308014480a4000048809008004840a800004840a000104",
    "800100000044c1019c15484108841544c109de1548c509de1548410880148842088014484108be1584c20d801444c109801484c1"
    "03801488c23080144802400004880100800484028000048402000104",
    "802900000057c1019c156b4108941557c109de1567c509de156b410880148b420880146b4108be1587c20d001467c109001487c1"
    "0300148bc23080148b014000048701008004a501800004a501000104",
    "802900000087e50090158b650890154bda09de154bda09de158b650880148b6a0880144b5a08be158bea0d001487e509001487e9"
    "0300148bea3080148b294000048b290080044b298000044719000104",
};
// Same layout as the Toka 4700 table: eight sub-types of 80 bytes, each written as two joined
// literals.
const char* const kRelayKlimaHex[8] = {
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff90000240ffd"
    "0000240ffd0000240f3d0000040fef0000040f0f0201000f0fc20000",
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff90000240ffd"
    "0000240ffd0000240f3d0000240fef0000040f0f020f000f0fc20e00",
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff90000240ffd"
    "0000240ffd0000240f3d0000040fef0000040f0f0201000f0fc20000",
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff90000240ffd"
    "0000240ffd0000240f3d0000240fef0000040f0f020f000f0fc20e00",
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff90000240ffd"
    "0000240ffd0000240f3d0000040fef0000040f0f0201000f0fc20000",
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff90000240ffd"
    "0000240ffd0000240f3d0000040fef0000040f0f0201000f0fc20000",
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff90000240ffd"
    "0000240ffd0000240f3d0000040fef0000040f0f0201000f0fc20000",
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff90000240ffd"
    "0000240ffd0000240f3d0000040fef0000040f0f0201000f0fc20000",
};
// Here each literal is a complete sub-type of 40 digits, or 20 bytes. Two stand on a line, so
// sub-types 0 and 1 share the first line and 6 and 7 the last.
const char* const kRelay2700Hex[8] = {
    "00000d8126813d8136812d402d80268142108100", "00000d8d268d2d402d84268142141d8200008100",
    "00000d8d268d3d8d368d2d402d84268142148100", "0000758076807d817e817d837e83823131230203",
    "000005002d00790019001d000000000000000000", "0000074003400140000000000000000000000000",
    "00000d8d268d3d8d368d2d402d840d8242148100", "000021006300e700ef01ff032100210021002100",
};

// Reads two digits per byte in string order, so "1f" becomes 31. A single digit left at the end is
// dropped without an error, which is why the relay test compares the byte count before the
// contents. std::stoi throws if a pair does not start with a hex digit.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16)));
    }
    return out;
}

// Shared by the two 4700 models. Taking the table as a reference to exactly 48 rows makes the
// compiler reject a table with a row too many or too few. Every row is checked for all eight
// sub-types, although only byte 0 is expected to change with the sub-type.
void CheckInstallationTable(ModelFamily model, const ExpectedRow (&rows)[48]) {
    for (int t = 0; t < 8; ++t) {
        auto defaults = ParameterDefinitions::DefaultInstallation(model, t);
        // 48 parameters and two closing bytes. This must be an ASSERT because the code below
        // indexes up to 49; on failure it leaves this helper, not the calling test.
        ASSERT_EQ(defaults.size(), 50u);
        for (const auto& row : rows) {
            // The loops run the same checks hundreds of times, so the trace is what tells which
            // sub-type and byte failed.
            SCOPED_TRACE("sub-type " + std::to_string(t) + " byte " + std::to_string(row.byte));
            auto d = ParameterDefinitions::Definition(model, ParameterSet::Installation, row.byte, t);
            EXPECT_EQ(d.row, row.byte);
            EXPECT_EQ(d.min, row.min);
            EXPECT_EQ(d.max, row.max);
            // A definition holds an index into the scale table, not the divisor, so the comparison
            // goes through ScaleOf.
            EXPECT_EQ(ParameterDefinitions::ScaleOf(d.scaleIndex).divisor, row.divisor);
            EXPECT_FALSE(d.word);
            auto value = defaults[static_cast<std::size_t>(row.byte)];
            if (row.def == kSubType) {
                EXPECT_EQ(value, t);
            } else if (row.def == kPassword) {
                // The exact factory value is not fixed by the published table, so just the limits
                // are checked here; FactoryPasswordIsTheSameForBothModels compares it with the
                // constants.
                EXPECT_GE(value, row.min);
                EXPECT_LE(value, row.max);
            } else {
                EXPECT_EQ(value, row.def);
            }
        }
        // The two bytes after the last parameter have no definition row and must stay zero in the
        // defaults.
        EXPECT_EQ(defaults[48], 0);
        EXPECT_EQ(defaults[49], 0);
    }
}

TEST(DefinitionTables, Toka4700InstallationRowsAndDefaults) {
    CheckInstallationTable(ModelFamily::Toka4700, k4700);
}

TEST(DefinitionTables, KlimaInstallationRowsAndDefaults) {
    CheckInstallationTable(ModelFamily::Toka4700Klima, kKlima);
}

TEST(DefinitionTables, FactoryPasswordIsTheSameForBothModels) {
    for (auto model : {ModelFamily::Toka4700, ModelFamily::Toka4700Klima}) {
        auto d = ParameterDefinitions::DefaultInstallation(model, 0);
        // Byte 3 comes before byte 4 but holds the digits named 34, byte 4 those named 12;
        // swapping the constants would still pass the range check above.
        EXPECT_EQ(d[3], ParameterDefinitions::kPasswordDigits34);
        EXPECT_EQ(d[4], ParameterDefinitions::kPasswordDigits12);
    }
}

TEST(DefinitionTables, Toka2700InstallationRowsAndDefaultsPerSubType) {
    for (int t = 0; t < 8; ++t) {
        auto defaults = ParameterDefinitions::DefaultInstallation(ModelFamily::Toka2700, t);
        // 20 parameters and two closing bytes.
        ASSERT_EQ(defaults.size(), 22u);
        for (const auto& row : k2700) {
            SCOPED_TRACE("sub-type " + std::to_string(t) + " byte " + std::to_string(row.byte));
            auto d = ParameterDefinitions::Definition(ModelFamily::Toka2700, ParameterSet::Installation,
                                                      row.byte, t);
            EXPECT_EQ(d.min, row.min);
            EXPECT_EQ(d.max, row.max);
            EXPECT_EQ(ParameterDefinitions::ScaleOf(d.scaleIndex).divisor, row.divisor);
            EXPECT_EQ(d.nameSection, Section::TxtTK2Par);
            // Each sub-type has its own run of 20 texts in the section. Byte 3 of sub-type 5 is
            // entry 20 * 5 + 3 = 103. Inserting a text in one run would shift the names of all
            // later sub-types.
            EXPECT_EQ(d.textEntry, 20 * t + row.byte);
            EXPECT_EQ(defaults[static_cast<std::size_t>(row.byte)], row.def[t]);
        }
        EXPECT_EQ(defaults[20], 0);
        EXPECT_EQ(defaults[21], 0);
    }
}

// Defaults are delivered as published and not clamped to the limits. Byte 3 has the limits 5 to
// 45, yet sub-type 5 starts with 0, so code that validates defaults against min would reject or
// change this one.
TEST(DefinitionTables, Toka2700SubType5KeepsDefaultBelowMin) {
    auto d = ParameterDefinitions::Definition(ModelFamily::Toka2700, ParameterSet::Installation, 3, 5);
    EXPECT_EQ(d.min, 5);
    EXPECT_EQ(ParameterDefinitions::DefaultInstallation(ModelFamily::Toka2700, 5)[3], 0);
}

// Calibration rows come in pairs per channel: the even row is the range, the odd row the offset.
// Ranges run from 0 to 32000 with divisor 1000 and default 1000, which is 1.000; offsets run from
// -32000 to 32000 unscaled with default 0. The defaults are words, and there are two more of them
// than rows.
TEST(DefinitionTables, CalibrationRowsAlternateRangeAndOffset) {
    struct Case {
        ModelFamily model;
        int rows;
        std::size_t words;
        Section names;
    };
    for (auto c : {Case{ModelFamily::Toka4700, 30, 32, Section::TxtTK4Abg},
                   Case{ModelFamily::Toka4700Klima, 30, 32, Section::TxtTKKAbg},
                   Case{ModelFamily::Toka2700, 14, 16, Section::TxtTK2Abg}}) {
        EXPECT_EQ(ParameterDefinitions::RowCount(c.model, ParameterSet::Calibration), c.rows);
        auto defaults = ParameterDefinitions::DefaultCalibration(c.model);
        ASSERT_EQ(defaults.size(), c.words);
        for (int k = 0; k < c.rows; ++k) {
            SCOPED_TRACE(k);
            auto d = ParameterDefinitions::Definition(c.model, ParameterSet::Calibration, k);
            EXPECT_TRUE(d.word);
            EXPECT_EQ(d.nameSection, c.names);
            // All three models share one section for the span texts, while the names come from a
            // section per model.
            EXPECT_EQ(d.spanSection, Section::TxtTK4AbgSpan);
            EXPECT_EQ(d.min, k % 2 == 0 ? 0 : -32000);
            EXPECT_EQ(d.max, 32000);
            EXPECT_EQ(ParameterDefinitions::ScaleOf(d.scaleIndex).divisor, k % 2 == 0 ? 1000 : 1);
            EXPECT_EQ(defaults[static_cast<std::size_t>(k)], k % 2 == 0 ? 1000 : 0);
        }
        // The two words behind the last row carry no parameter and stay zero.
        EXPECT_EQ(defaults[c.words - 2], 0);
        EXPECT_EQ(defaults[c.words - 1], 0);
    }
}

// Compares the relay defaults of every model and sub-type byte by byte with the tables above. The
// hex member points to an array of eight strings, so hex[t] is the text of sub-type t.
TEST(DefinitionTables, RelayDefaultsAreThePublishedBytes) {
    struct Case {
        ModelFamily model;
        const char* const* hex;
        std::size_t size;
    };
    for (auto c : {Case{ModelFamily::Toka4700, kRelay4700Hex, 80},
                   Case{ModelFamily::Toka4700Klima, kRelayKlimaHex, 80},
                   Case{ModelFamily::Toka2700, kRelay2700Hex, 20}}) {
        for (int t = 0; t < 8; ++t) {
            // One number for both loops: the model's enumerator value times ten plus the sub-type.
            // As t stays below 8, the last digit is the sub-type.
            SCOPED_TRACE(static_cast<int>(c.model) * 10 + t);
            auto expected = FromHex(c.hex[t]);
            // Checks the transcription itself, so a lost or doubled pair of digits is reported as
            // a wrong length before the contents are compared.
            ASSERT_EQ(expected.size(), c.size);
            auto actual = ParameterDefinitions::DefaultRelay(c.model, t);
            // The defaults are copied into a vector so that both sides have the same type and
            // gtest can print the differing bytes.
            EXPECT_EQ(std::vector<std::uint8_t>(actual.begin(), actual.end()), expected);
        }
    }
}

// Index k stands for the divisor 10 to the power k, and the format prints k decimals. At index 2 a
// raw 2345 is divided by 100 and "%6.2f" gives " 23.45". The width in a printf format is a
// minimum, so longer values are not cut.
TEST(DefinitionTables, ScaleTable) {
    const std::pair<int, const char*> expected[] = {{1, "%8.0f"},       {10, "%7.1f"},      {100, "%6.2f"},
                                                    {1000, "%5.3f"},    {10000, "%4.4f"},   {100000, "%3.5f"},
                                                    {1000000, "%3.6f"}, {10000000, "%3.7f"}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(ParameterDefinitions::ScaleOf(k).divisor, expected[k].first);
        // Both sides are C strings; EXPECT_EQ would compare their addresses instead of the
        // characters.
        EXPECT_STREQ(ParameterDefinitions::ScaleOf(k).format, expected[k].second);
    }
}

// Compares addresses, not contents: the accessors must return a reference to the very entry in the
// store. Two entries with equal text would otherwise hide a wrong index, and an accessor returning
// a copy would not compile here.
TEST(DefinitionTables, TextEntriesOfNamesAndFunctions) {
    TextStore texts;
    ParameterDefinitions s(texts);
    // Only the addressing is checked here: entry numbers per model and sub-type.
    EXPECT_EQ(&s.RelayName(ModelFamily::Toka2700, 3, 4),
              &texts.Get(Section::TxtTK2Outs, Toka2700ListEntry(3, 4)));
    EXPECT_EQ(&s.InputName(ModelFamily::Toka2700, 3, 1),
              &texts.Get(Section::TxtTK2Outs, Toka2700ListEntry(3, kToka2700FirstInputName + 1)));
    // The 4700 models keep one list for all sub-types, so the entry is the first input's position
    // plus the input number, without a sub-type share.
    EXPECT_EQ(&s.InputName(ModelFamily::Toka4700Klima, 0, 9),
              &texts.Get(Section::TxtTKKOuts, kToka4700FirstInputName + 9));
    EXPECT_EQ(&s.StepFunctionName(ModelFamily::Toka4700, 2, 5),
              &FunctionRowText(texts, kToka4700Functions, 2, 5));
    EXPECT_EQ(&s.StepFunctionName(ModelFamily::Toka2700, 7, 9),
              &FunctionRowText(texts, kToka2700Functions, 7, 9));
    const int relay = 15;
    // The relay page takes its row names from the 4700 output list even for a Toka 2700, unlike
    // RelayName, which uses the 2700 list of the sub-type.
    EXPECT_EQ(&s.RelayPageRowName(ModelFamily::Toka2700, relay), &texts.Get(Section::TxtTK4Outs, relay));
}

TEST(DefinitionTables, DefaultTextsOfRowsRelaysAndFunctions) {
    TextStore texts;
    ParameterDefinitions s(texts);
    // Goes the way a caller does, from model, set and row to a Definition and from there to the
    // text, so a wrong section or entry number in the definition shows up as a wrong name.
    auto name = [&](ModelFamily m, ParameterSet set, int row, int t = 0) {
        return ToUtf8(s.Name(ParameterDefinitions::Definition(m, set, row, t)));
    };
    // The span is a stored text and is not built from min and max, so changing a limit in the
    // definition leaves this text as it is.
    auto span = [&](ModelFamily m, ParameterSet set, int row, int t = 0) {
        return ToUtf8(s.Span(ParameterDefinitions::Definition(m, set, row, t)));
    };
    EXPECT_EQ(name(ModelFamily::Toka4700, ParameterSet::Installation, 0), "Anlagen-Typ");
    EXPECT_EQ(name(ModelFamily::Toka4700, ParameterSet::Installation, 25), "Raucherzeuger Nachlauf");
    EXPECT_EQ(span(ModelFamily::Toka4700, ParameterSet::Installation, 25), "0...10 min");
    EXPECT_EQ(name(ModelFamily::Toka4700Klima, ParameterSet::Installation, 47), "Netzwerk-Adresse");
    EXPECT_EQ(name(ModelFamily::Toka2700, ParameterSet::Installation, 2, 0),
              "Max. Sollwert Kammertemperatur");
    // Same byte as the check before, but the sub-type selects the text: entry 2 for sub-type 0,
    // entry 20 * 5 + 2 = 102 for sub-type 5.
    EXPECT_EQ(name(ModelFamily::Toka2700, ParameterSet::Installation, 2, 5),
              "Max. Sollwert Kesseltemperatur");
    EXPECT_EQ(span(ModelFamily::Toka2700, ParameterSet::Installation, 13, 3), "0..255 min");
    // Row 8 is even and therefore a range ("Bereich"); row 13 below is odd and an offset
    // ("Nullpkt.").
    EXPECT_EQ(name(ModelFamily::Toka4700Klima, ParameterSet::Calibration, 8),
              "Bereich  PT4-Kammer-Temperatur 2");
    EXPECT_EQ(name(ModelFamily::Toka2700, ParameterSet::Calibration, 13), "Nullpkt. Res. 2");
    // The span is written in shown units: the raw limit 32000 divided by 1000 is 32.000, while the
    // offset in the next check has divisor 1 and shows 32000.
    EXPECT_EQ(span(ModelFamily::Toka2700, ParameterSet::Calibration, 0), "0..32.000");
    EXPECT_EQ(span(ModelFamily::Toka2700, ParameterSet::Calibration, 1), "+/-32000");
    // Indexes count from zero and the labels from one, so index 4 is R05 and index 39 is R40.
    EXPECT_EQ(ToUtf8(s.RelayName(ModelFamily::Toka2700, 3, 4)), "R05 Umluft rechts");
    EXPECT_EQ(ToUtf8(s.RelayName(ModelFamily::Toka4700Klima, 0, 39)), "R40 ...");
    EXPECT_EQ(ToUtf8(s.InputName(ModelFamily::Toka2700, 6, 0)), "E01 Endschalter Türkontakt");
    EXPECT_EQ(ToUtf8(s.InputName(ModelFamily::Toka4700, 0, 9)), "E10 Steuerspannung 5V OK");
    EXPECT_EQ(ToUtf8(s.StepFunctionName(ModelFamily::Toka2700, 3, 1)), "Kochen 1");
    // The last function of the last sub-type, so a row length or row offset that is wrong in the
    // Klima table would show here.
    EXPECT_EQ(ToUtf8(s.StepFunctionName(ModelFamily::Toka4700Klima, 7, 15)), "Spülen");
    EXPECT_EQ(ToUtf8(s.StepFunctionName(ModelFamily::Toka4700, 5, 3)), "Heissrauch");
    EXPECT_EQ(ToUtf8(s.RelayPageRowName(ModelFamily::Toka2700, 0)), "R01 Umluftklappe rechts");
}

}  // namespace
}  // namespace kalvent
