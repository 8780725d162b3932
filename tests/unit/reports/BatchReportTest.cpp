// The figures of a batch report from hand-made protocols, and the criteria file.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "reports/BatchFigures.h"
#include "reports/ReportLines.h"

namespace kalvent {
namespace {

const char* const kValues = "3\tRauchanlage 1\t12\t31.12.2026\t23:30:00\t7\tKochschinken             ";

// A data line with the given Minute, core temperature and chamber temperature.
std::string Data(int minute, const std::string& core, int chamber = 80) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%6d\t2\t%d\t85\t66\t70\t%s\t72\t0\tOhne            \t156\t0\t235\t+Kerntemperatur \t  "
                  "0:%02d\tKochen",
                  minute, chamber, core.c_str(), minute % 60);
    return buf;
}

struct Row {
    int minute;
    std::string core;
};

ProtocolFileLines Protocol(const std::vector<Row>& rows) {
    ProtocolFileLines p;
    p.lines = {"Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung", kValues, "Batch: 4711\tProd.: 815", "",
               "Minute\tSchritt\tKa-Ist\tKa-Soll\t..."};
    for (const Row& r : rows)
        p.lines.push_back(Data(r.minute, r.core));
    return p;
}

BatchFigures Figures(const std::vector<Row>& rows, const std::string& criteria = "") {
    return ComputeFigures(ReadBatch(Protocol(rows)), ParseCriteria(criteria));
}

std::map<std::string, std::string> Lines(const std::vector<Row>& rows, const std::string& criteria,
                                         bool fahrenheit) {
    const BatchData batch = ReadBatch(Protocol(rows));
    std::map<std::string, std::string> out;
    for (const auto& [key, value] :
         ReportLines(batch, ComputeFigures(batch, ParseCriteria(criteria)), fahrenheit))
        out.emplace(key, value);  // the first of a repeated key
    return out;
}

TEST(BatchReportTest, HeadIsReadAndTheEndIsTheLastMinuteAfterTheStart) {
    const auto l = Lines({{1, "70"}, {2, "71"}, {45, "72"}}, "", false);
    EXPECT_EQ(l.at("installation"), "3 Rauchanlage 1");
    EXPECT_EQ(l.at("program"), "7");
    EXPECT_EQ(l.at("program_name"), "Kochschinken");
    EXPECT_EQ(l.at("batch"), "4711");
    EXPECT_EQ(l.at("product"), "815");
    EXPECT_EQ(l.at("start"), "31.12.2026 23:30:00");
    EXPECT_EQ(l.at("end"), "01.01.2027 00:15:00");  // over the turn of the year
    EXPECT_EQ(l.at("duration_minutes"), "45");
}

// P = sum 10^((T - Tref) / z), each data line one minute; the minutes of a gap add nothing.
TEST(BatchReportTest, PValueAgainstAHandCalculation) {
    struct Case {
        std::vector<Row> rows;
        std::string criteria;
        double p;
    } cases[] = {
        // 0.1 + 1 + 10
        {{{1, "60"}, {2, "70"}, {3, "80"}}, "", 11.1},
        // A gap of two minutes: the line after it still counts for one.  1 + 1 + 10
        {{{1, "70"}, {2, "70"}, {5, "80"}}, "", 12.0},
        // Tref 60, z 5 from the program's line: 1 + 10 + 100
        {{{1, "60"}, {2, "65"}, {3, "70"}}, "7 60 1 0 60 5", 111.0},
        // Another program's criteria do not apply: the defaults hold.
        {{{1, "80"}}, "8 60 1 0 60 5", 10.0},
        {{}, "", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Figures(c.rows, c.criteria).pValue, c.p, 1e-9) << c.criteria << " " << c.rows.size();
}

TEST(BatchReportTest, HoldMinutesCountDataLinesAtOrAboveTheTarget) {
    // Target 72: 72, 75 and 72 count; the gap's minutes do not.
    const BatchFigures f = Figures({{1, "70"}, {2, "72"}, {3, "75"}, {8, "72"}, {9, "71"}}, "7 72 3");
    EXPECT_EQ(f.minutesAtTarget, 3);
    EXPECT_EQ(f.coreMax.value_or(-1), 75);
    EXPECT_EQ(f.gapMinutes, 4);
    EXPECT_EQ(f.gaps, 1);
}

// Lines that cannot be used are named and left out, never filled in.
TEST(BatchReportTest, UnusableLinesAreNamedAndLeftOut) {
    ProtocolFileLines p = Protocol({{1, "70"}, {2, "x1"}, {3, "71"}, {2, "90"}, {4, "72"}});
    p.lines.push_back("garbage");
    p.lines.push_back(Data(5, "99"));
    p.lastLineComplete = false;
    const BatchData batch = ReadBatch(p);
    ASSERT_EQ(batch.unusable.size(), 4u);
    EXPECT_EQ(batch.unusable[0], "line 7 (Minute 2): Ke-Ist is not a number");
    EXPECT_EQ(batch.unusable[1], "line 9 (Minute 2): out of order after Minute 3");
    EXPECT_EQ(batch.unusable[2], "line 11: not a data line");
    EXPECT_EQ(batch.unusable[3], "line 12: cut off (no line end)");
    const BatchFigures f = ComputeFigures(batch, ParseCriteria(""));
    EXPECT_EQ(f.dataLines, 3);
    EXPECT_EQ(f.coreMax.value_or(-1), 72);  // neither the 90 out of order nor the cut 99
    EXPECT_EQ(f.gapMinutes, 1);             // Minute 2 could not be used
    EXPECT_NEAR(f.pValue, 1 + 1.2589254117941673 + 1.5848931924611136, 1e-9);
}

TEST(BatchReportTest, EachVerdict) {
    const std::vector<Row> rows{{1, "68"}, {2, "72"}, {3, "73"}, {4, "74"}};
    struct Case {
        std::string criteria;
        Verdict verdict;
    } cases[] = {
        {"", Verdict::NoCriteria},         {"8 72 3", Verdict::NoCriteria},  // a line for another program
        {"7 72 3", Verdict::Met},                                            // exactly the hold minutes
        {"7 72 4", Verdict::NotMet},                                         // one minute short
        {"7 72.5 3", Verdict::NotMet},                                       // 72 is below 72.5
        {"7 72 3 5.7", Verdict::Met},       // P = 0.631 + 1.585 + 1.995 + 2.512 = 6.72
        {"7 72 3 6.8", Verdict::NotMet},    // held, but P short
        {"7 72 3 100 60 5", Verdict::Met},  // Tref 60, z 5 make P large
    };
    for (const Case& c : cases)
        EXPECT_EQ(Figures(rows, c.criteria).verdict, c.verdict) << c.criteria;
    EXPECT_EQ(Figures({}, "7 72 0").verdict, Verdict::NotMet);  // nothing recorded proves nothing
}

// A batch whose lines stop for an hour and come back hot: the hour was not measured, so it earns
// neither P nor hold minutes, and the batch does not pass on it.
TEST(BatchReportTest, AGapEarnsNoLethality) {
    const BatchFigures f = Figures({{1, "60"}, {2, "65"}, {62, "90"}, {63, "90"}}, "7 72 5 500");
    EXPECT_EQ(f.gapMinutes, 59);
    EXPECT_EQ(f.minutesAtTarget, 2);
    EXPECT_NEAR(f.pValue, 0.1 + 0.31622776601683794 + 2 * 100, 1e-9);
    EXPECT_EQ(f.verdict, Verdict::NotMet);
    // Measured minutes at the same heat do pass.
    std::vector<Row> measured;
    for (int m = 1; m <= 6; ++m)
        measured.push_back({m, "90"});
    EXPECT_EQ(Figures(measured, "7 72 5 500").verdict, Verdict::Met);
}

// The protocol holds Celsius; Fahrenheit converts the temperatures shown, never P or minutes.
TEST(BatchReportTest, FahrenheitConvertsTemperaturesOnly) {
    const std::vector<Row> rows{{1, "70"}, {2, "75"}};
    const auto c = Lines(rows, "7 72 1", false);
    const auto f = Lines(rows, "7 72 1", true);
    EXPECT_EQ(c.at("core_max"), "75");
    EXPECT_EQ(f.at("core_max"), "167.0");
    EXPECT_EQ(f.at("core_target"), "161.6");
    EXPECT_EQ(f.at("p_reference"), "Tref 158.0 z 18.0");
    EXPECT_EQ(c.at("unit"), "°C");
    EXPECT_EQ(f.at("unit"), "°F");
    for (const char* key : {"p_value", "minutes_at_target", "gaps", "verdict"})
        EXPECT_EQ(c.at(key), f.at(key)) << key;
    EXPECT_EQ(c.at("p_value"), "4.2");
}

TEST(BatchReportTest, CriteriaBadLinesAreNamedAndTheRestUsed) {
    const CriteriaTable t = ParseCriteria(
        "# program target hold [pmin [tref z]]\n"
        "7 72 30   # ham\r\n"
        "\n"
        "8 72\n"
        "9 abc 10\n"
        "10 72 -1\n"
        "11\t70\t10\t5.5\t70\t0\n"
        "12 70 10 5 70\n"
        "13 70 10 -2\n"
        "0 70 10\n"
        "7 80 10\n"
        "14 71.5 15 3.2 65 8\n");
    EXPECT_EQ(t.errors, (std::vector<std::string>{
                            "line 4: expected PROGRAM CORE_TARGET_C HOLD_MINUTES [P_MIN [TREF_C Z_C]]",
                            "line 5: core target 'abc' is not a temperature",
                            "line 6: hold minutes '-1' is not a whole number of minutes",
                            "line 7: Z_C '0' is not a number above 0",
                            "line 8: expected PROGRAM CORE_TARGET_C HOLD_MINUTES [P_MIN [TREF_C Z_C]]",
                            "line 9: P_MIN '-2' is not a number of at least 0",
                            "line 10: program number '0' is not a number 1..255",
                            "line 11: program 7 is named twice; the first line holds",
                        }));
    ASSERT_EQ(t.programs.size(), 2u);
    const ProgramCriteria& ham = t.programs.at(7);
    EXPECT_EQ(ham.coreTargetC, 72);
    EXPECT_EQ(ham.holdMinutes, 30);
    EXPECT_FALSE(ham.pMin);
    EXPECT_EQ(ham.trefC, 70);
    EXPECT_EQ(ham.zC, 10);
    const ProgramCriteria& c14 = t.programs.at(14);
    EXPECT_EQ(c14.coreTargetC, 71.5);
    EXPECT_EQ(c14.pMin.value_or(-1), 3.2);
    EXPECT_EQ(c14.trefC, 65);
    EXPECT_EQ(c14.zC, 8);
}

}  // namespace
}  // namespace kalvent
