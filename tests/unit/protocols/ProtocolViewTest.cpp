/*
 * Checks, on in-memory protocols, which lines are selected for list and print, how Celsius values
 * become Fahrenheit and where alignment tabs are inserted, then how bytes and files are split into
 * lines. Data builds one data line and Protocol puts the five head lines before a run of them, so
 * expected positions and minutes follow from the count passed in. Selection works on the split
 * lines and on whether the last one is complete; the display functions add tabs and conversion to
 * the result. Tests share only constants and helpers, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "protocols/ProtocolLine.h"
#include "protocols/ProtocolReader.h"
#include "protocols/ProtocolView.h"
#include "support/TempDir.h"

#include <fstream>

namespace kalvent {
namespace {

// The empty second title stands above the name in kValues, which gives both rows seven columns.
const char* const kTitles = "Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung";
const char* const kValues = "3\tRauchanlage 1\t12\t12.12.2026\t10:15:00\t7\tKochschinken             ";
// Sixteen titles, matching the sixteen fields Data writes; "DT/FW" and "Kat-Ist" are single titles
// split only across string literals.
const char* const kColumns =
    "Minute\tSchritt\tKa-Ist\tKa-Soll\tFe-Ist\tFe-Soll\tKe-Ist\tKe-Soll\tDelta-T\tDT/"
    "FW\tRE1-Ist\tRE2-Ist\tKat-"
    "Ist\tFort.\tStd/Min\tFunktion";

// The minute is padded to six characters, which is why expectations read "    23" followed by a
// tab. Only the values a test varies are parameters; the remaining columns are fixed and reappear
// in the Fahrenheit expectations.
std::string Data(int minute, int chamber = 72, int chamberSet = 75, int deltaT = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%6d\t1\t%d\t%d\t66\t70\t68\t0\t%d\tOhne            \t156\t0\t235\t+Kerntemperatur \t  "
                  "0:%02d\tKochen",
                  minute, chamber, chamberSet, deltaT, minute % 60);
    return buf;
}

// Minute m lands at index 4 + m, after the five head lines, so Protocol(0) is a head alone.
ProtocolFileLines Protocol(int dataLines) {
    ProtocolFileLines p;
    p.lines = {kTitles, kValues, "Batch: 1\tProd.: 2", "", kColumns};
    for (int m = 1; m <= dataLines; ++m)
        p.lines.push_back(Data(m));
    return p;
}

// Keeps the padding of the first column; a line without a tab is returned whole, because substr
// accepts npos as a length.
std::vector<std::string> Minutes(const std::vector<std::string>& body) {
    std::vector<std::string> out;
    for (const auto& line : body)
        out.push_back(line.substr(0, line.find('\t')));
    return out;
}

// Grid 5 counts from minute 1, giving 1, 6, 11, 16 and 21; minute 23 is off the grid and appears
// only because it is the last data line.
TEST(ProtocolSelectionTest, GridFiveOf23Lines) {
    auto sel = SelectProtocolLines(Protocol(23), {5, false}, kListLineLimit);
    EXPECT_EQ(sel.head.size(), 5u);
    EXPECT_EQ(Minutes(sel.body),
              (std::vector<std::string>{"     1", "     6", "    11", "    16", "    21", "    23"}));
}

TEST(ProtocolSelectionTest, GridOneShowsEveryLineAndLastOnGridIsNotRepeated) {
    EXPECT_EQ(SelectProtocolLines(Protocol(23), {1, false}, kListLineLimit).body.size(), 23u);
    // Minute 21 is both on the grid and last, so the result is five lines and not six.
    EXPECT_EQ(SelectProtocolLines(Protocol(21), {5, false}, kListLineLimit).body.size(), 5u);
    EXPECT_TRUE(SelectProtocolLines(Protocol(0), {5, false}, kListLineLimit).body.empty());
}

// Printing prints no page without a data line; a line still being written is none.
TEST(ProtocolSelectionTest, PrintCountsTheSelectedDataLines) {
    EXPECT_EQ(PrintProtocolLines(Protocol(23), {5, false}).dataLines, 6u);
    EXPECT_EQ(PrintProtocolLines(Protocol(0), {5, false}).dataLines, 0u);
    ProtocolFileLines writing = Protocol(0);
    // The text is a full data line; only the cleared flag below keeps it out of the count, while
    // it still appears in the body.
    writing.lines.push_back(Data(1));
    writing.lastLineComplete = false;
    const PrintProtocolText text = PrintProtocolLines(writing, {5, false});
    EXPECT_EQ(text.body.size(), 1u);
    EXPECT_EQ(text.dataLines, 0u);
}

TEST(ProtocolSelectionTest, ShortFileShowsWhatItHas) {
    ProtocolFileLines p;
    p.lines = {kTitles, kValues};
    auto lines = ListDisplayLines(p, {5, false});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(ListDisplayLines({}, {5, false}).empty());
}

struct OddLineCase {
    const char* name;
    std::string line;
};

class OddLineTest : public ::testing::TestWithParam<OddLineCase> {};

// A line that is no data line is shown as it stands, wherever it is, and the lines of the grid
// around it (the last one included) are still chosen by their Minute.
TEST_P(OddLineTest, ShownAsItIsWithoutBreakingTheGrid) {
    ProtocolFileLines p = Protocol(23);
    p.lines.insert(p.lines.begin() + 5 + 8, GetParam().line);  // after minute 8
    p.lines.push_back(GetParam().line);                        // and at the end
    auto sel = SelectProtocolLines(p, {5, true}, kListLineLimit);
    // The eight entries are 1, 6, the odd line, 11, 16, 21, 23 and the odd line again.
    ASSERT_EQ(sel.body.size(), 8u);
    EXPECT_EQ(sel.body[2], GetParam().line);
    EXPECT_FALSE(sel.bodyIsData[2]);
    EXPECT_EQ(sel.body[7], GetParam().line);
    EXPECT_EQ(sel.body[6].substr(0, 7), "    23\t");
    EXPECT_EQ(sel.body[3].substr(0, 7), "    11\t");
}

// Each case fails the data line test for its own reason. "TooLong" has 7 + 292 = 299 characters,
// one more than the longest line the list accepts. "FewColumns" shows why this matters at the end
// of the file: taken as data, its minute 24 would become the last and 23 would drop out.
INSTANTIATE_TEST_SUITE_P(
    Table, OddLineTest,
    ::testing::Values(
        OddLineCase{"NoNumber", "Stromausfall\t1\t2"}, OddLineCase{"Empty", ""},
        OddLineCase{"TooLong", "     9\t" + std::string(292, 'x')},
        OddLineCase{"Binary", "     9\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t\x1b[2J\t15"},
        OddLineCase{"NulByte", std::string("     9\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t\0\t15", 36)},
        OddLineCase{"HeadOfAnAppendedBatch", kValues}, OddLineCase{"FewColumns", "    24\t1\t2"},
        OddLineCase{"NumberWithText", "   24x\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15"},
        OddLineCase{"HugeNumber", "99999999999999999999\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ProtocolSelectionTest, LineBeingWrittenIsShownButIsNotTheLast) {
    ProtocolFileLines p = Protocol(23);
    // Twenty characters end after the sixth column, so the minute is readable but the line is
    // unfinished. Minute 23 therefore stays the last data line and is shown as well.
    p.lines.push_back(Data(24).substr(0, 20));
    p.lastLineComplete = false;
    auto sel = SelectProtocolLines(p, {5, false}, kListLineLimit);
    EXPECT_EQ(Minutes(sel.body), (std::vector<std::string>{"     1", "     6", "    11", "    16", "    21",
                                                           "    23", "    24"}));
    EXPECT_FALSE(sel.bodyIsData.back());
}

TEST(ProtocolSelectionTest, DataLineLimitDiffersForListAndPrint) {
    std::string line = Data(1);
    line += std::string(300 - line.size(), 'y');  // 300 characters
    EXPECT_FALSE(DataLineMinute(line, kListLineLimit));
    EXPECT_FALSE(DataLineMinute(line, kPrintLineLimit) == std::nullopt);
    // 298 characters is the longest data line for the list, while print still accepts 300.
    line.resize(298);
    EXPECT_EQ(DataLineMinute(line, kListLineLimit), 1);
}

struct FahrenheitCase {
    const char* name;
    int chamber, chamberSet, deltaT;
    const char* expectedColumns;  // columns 2..8
};

class FahrenheitTest : public ::testing::TestWithParam<FahrenheitCase> {};

// Columns fixed by Data are converted too: 156 gives 313, 0 gives " 32" and 235 gives 455. Fe-Ist
// and Fe-Soll keep 66 and 70.
TEST_P(FahrenheitTest, ConvertsTheNamedColumns) {
    const auto& c = GetParam();
    const std::string line = FahrenheitLine(Data(3, c.chamber, c.chamberSet, c.deltaT));
    // Ka-Ist, Ka-Soll, Fe-Ist, Fe-Soll, Ke-Ist (68 -> 154), Ke-Soll (0 stays), Delta-T
    std::string expected = std::string("     3\t1\t") + c.expectedColumns +
                           "\tOhne            \t313\t 32\t455\t+Kerntemperatur \t  0:03\tKochen";
    EXPECT_EQ(line, expected);
}

// Results are rounded to whole degrees: 72 gives 161.6, shown as 162, and -18 gives -0.4, shown as
// " -0" with its sign. A zero setpoint or Delta-T stays 0, whereas a measured chamber value of 0
// becomes 32.
INSTANTIATE_TEST_SUITE_P(
    Table, FahrenheitTest,
    ::testing::Values(FahrenheitCase{"Typical", 72, 75, 20, "162\t167\t66\t70\t154\t0\t 68"},
                      FahrenheitCase{"ZeroSetpointsStay", 0, 0, 0, " 32\t0\t66\t70\t154\t0\t0"},
                      FahrenheitCase{"Negative", -18, -40, 1, " -0\t-40\t66\t70\t154\t0\t 34"},
                      FahrenheitCase{"Wide", 250, 250, 0, "482\t482\t66\t70\t154\t0\t0"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(FahrenheitTest, AppliedOnlyToShownDataLines) {
    ProtocolFileLines p = Protocol(2);
    p.lines.push_back("Stromausfall 72");
    auto lines = ListDisplayLines(p, {1, true});
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], ListDisplayLines(Protocol(0), {1, false})[0]);
    EXPECT_NE(lines[5].find("\t162\t"), std::string::npos);
    // The 72 in this text is not converted, because the line is no data line.
    EXPECT_EQ(lines[7], "Stromausfall 72");
}

TEST(InsertTabsTest, NextToTheKthTab) {
    std::string line = "a\tb\tc";
    // Tabs are counted from 0, so this adds two beside the second tab. Working from the right
    // leaves the indices of earlier tabs unchanged for the next call.
    InsertTabs(line, 1, 2);
    EXPECT_EQ(line, "a\tb\t\t\tc");
    InsertTabs(line, 0, 1);
    EXPECT_EQ(line, "a\t\tb\t\t\tc");
    // An index past the last tab leaves the line as it is.
    InsertTabs(line, 9, 1);
    EXPECT_EQ(line, "a\t\tb\t\t\tc");
    std::string none = "abc";
    InsertTabs(none, 0, 1);
    EXPECT_EQ(none, "abc");
}

TEST(ListDisplayTest, AlignmentTabsOfTheListDisplay) {
    auto lines = ListDisplayLines(Protocol(1), {5, false});
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Anlage\t\t\t\t\tCharge\tDatum\t\tZeit\t\tProgramm\tBezeichnung");
    EXPECT_EQ(lines[1], "3\tRauchanlage 1\t\t12\t12.12.2026\t10:15:00\t\t7\t\tKochschinken             ");
    EXPECT_EQ(lines[2], "Batch: 1\tProd.: 2");
    EXPECT_EQ(lines[3], "");
    // Fifteen tabs separate sixteen columns; the sixteenth is added after "Fort.", and data lines
    // get theirs at the same place so that they stay aligned.
    EXPECT_EQ(CountTabs(lines[4]), 16);
    EXPECT_EQ(lines[4].substr(lines[4].find("Fort.")), "Fort.\t\tStd/Min\tFunktion");
    EXPECT_EQ(CountTabs(lines[5]), 16);
    EXPECT_NE(lines[5].find("+Kerntemperatur \t\t  0:01"), std::string::npos);
}

// The row of column titles decides the layout for the data lines too: with twelve titles the extra
// tab goes beside tab 10, counted from 0, and the sixteen-column data line gets none.
TEST(ListDisplayTest, NarrowColumnTitlesGetATabAtTen) {
    ProtocolFileLines p = Protocol(1);
    p.lines[4] =
        "Minute\tSchritt\tKa-Ist\tKa-Soll\tFe-Ist\tFe-Soll\tKe-Ist\tKe-Soll\tDelta-T\tDT/FW\tRE1-Ist\tRE2";
    auto lines = ListDisplayLines(p, {5, false});
    EXPECT_EQ(lines[4].substr(lines[4].find("RE1")), "RE1-Ist\t\tRE2");
    EXPECT_EQ(lines[5], Data(1));  // data lines stay as they are
}

TEST(PrintHeadTest, AlignmentTabsOfThePrintHead) {
    auto print = PrintProtocolLines(Protocol(7), {5, false});
    ASSERT_EQ(print.headBlock.size(), 5u);
    // head keeps the lines as read, while headBlock holds the copies with tabs added; body lines
    // get no extra tab in print.
    EXPECT_EQ(print.head[0], kTitles);
    EXPECT_EQ(print.headBlock[0], "Anlage\t\t\t\t\tCharge\tDatum\t\tZeit\t\tProgramm\t\tBezeichnung");
    EXPECT_EQ(print.headBlock[1],
              "3\tRauchanlage 1\t12\t12.12.2026\t10:15:00\t7\t\tKochschinken             ");
    EXPECT_EQ(print.headBlock[4].substr(print.headBlock[4].find("Fort.")), "Fort.\t\tStd/Min\tFunktion");
    EXPECT_EQ(Minutes(print.body), (std::vector<std::string>{"     1", "     6", "     7"}));
    EXPECT_EQ(print.body[0], Data(1));
}

TEST(ProtocolReaderTest, SplitsCrLfAndLf) {
    auto p = SplitProtocolLines("a\r\nb\n\r\nc\rd\r\n");
    // Only a CR directly before the LF belongs to the line end, so the one between c and d
    // remains.
    EXPECT_EQ(p.lines, (std::vector<std::string>{"a", "b", "", "c\rd"}));
    EXPECT_TRUE(p.lastLineComplete);
    p = SplitProtocolLines("a\r\nhalf");
    EXPECT_EQ(p.lines, (std::vector<std::string>{"a", "half"}));
    EXPECT_FALSE(p.lastLineComplete);
    EXPECT_TRUE(SplitProtocolLines("").lines.empty());
}

TEST(ProtocolReaderTest, ReadsWhatIsThereAndRefusesWhatIsNoFile) {
    test::TempDir dir;
    const auto path = dir.Path() / "E1_121226_101500.XLS";
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before it is read. The byte C4 must come back unchanged, without any conversion of the
    // encoding.
    std::ofstream(path, std::ios::binary) << "Anlage\r\n\xC4rger\r\n     1\t";
    ProtocolFileLines file;
    ASSERT_TRUE(ReadProtocolFile(path, file));
    EXPECT_EQ(file.lines, (std::vector<std::string>{"Anlage", "\xC4rger", "     1\t"}));
    EXPECT_FALSE(file.lastLineComplete);
    EXPECT_FALSE(ReadProtocolFile(dir.Path(), file));
    EXPECT_FALSE(ReadProtocolFile(dir.Path() / "missing.XLS", file));
}

}  // namespace
}  // namespace kalvent
