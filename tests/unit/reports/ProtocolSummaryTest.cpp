// The protocol database's view of a protocol: its row and the search dates.
#include <gtest/gtest.h>

#include "reports/ProtocolSearch.h"
#include "reports/ProtocolSummary.h"

namespace kalvent {
namespace {

// The end is the start plus the last usable Minute: 23:30:00 plus 45 minutes is 00:15:00 on the
// first day of the next year. The line of Minute 46 has x as its core temperature and is left out,
// so it moves neither the end nor the count of 2 data lines, and the highest core temperature
// stays 71.
TEST(ProtocolSummaryTest, RowFromAProtocolReadWithTheReportsRules) {
    ProtocolFileLines p;
    p.lines = {"Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung",
               "3\tRauchanlage 1\t12\t31.12.2026\t23:30:00\t7\tK\xf6"
               "chschinken    ",
               "Batch: 4711\tProd.: 815",
               "",
               "Minute\tSchritt\t...",
               "     1\t2\t80\t85\t66\t70\t64\t72\t0\tOhne\t156\t0\t235\t+K\t  0:01\tKochen",
               "    45\t2\t80\t85\t66\t70\t71\t72\t0\tOhne\t156\t0\t235\t+K\t  0:45\tKochen",
               "    46\t2\t80\t85\t66\t70\tx\t72\t0\tOhne\t156\t0\t235\t+K\t  0:46\tKochen"};
    const ProtocolSummary s = SummarizeBatch(3, "LOGS/E3/E3_311226_233000.XLS", ReadBatch(p));
    EXPECT_EQ(s.batchCounter.value_or(-1), 12);
    EXPECT_EQ(s.batch.value_or(-1), 4711);
    EXPECT_EQ(s.product.value_or(-1), 815);
    EXPECT_EQ(s.program.value_or(-1), 7);
    // The single byte F6 becomes the pair C3 B6, and the blanks that pad the name in the file are
    // gone.
    EXPECT_EQ(s.programName,
              "K\xc3\xb6"
              "chschinken");  // UTF-8 from ISO 8859-1
    EXPECT_EQ(s.start, "2026-12-31 23:30:00");
    EXPECT_EQ(s.end, "2027-01-01 00:15:00");
    EXPECT_EQ(s.dataLines, 2);
    EXPECT_EQ(s.coreMax.value_or(-1), 71);
    EXPECT_EQ(
        SummaryLine(s),
        "LOGS/E3/E3_311226_233000.XLS\t3\t4711\t815\t7\t2026-12-31 23:30:00\t2027-01-01 00:15:00\t2\t71");
}

TEST(ProtocolSummaryTest, UnknownValuesAreEmptyFieldsAndTheLineStaysOneLine) {
    ProtocolFileLines p;
    p.lines = {"head only"};
    const ProtocolSummary s = SummarizeBatch(5, "LOGS/E5/a\tb\nc.XLS", ReadBatch(p));
    // The tab and the line break in the path become question marks, since either would shift the
    // fields or split the row. Batch, product, program, start, end and highest core temperature
    // stay empty, while the count of data lines is known and reads 0.
    EXPECT_EQ(SummaryLine(s), "LOGS/E5/a?b?c.XLS\t5\t\t\t\t\t\t0\t");
}

// Both orders of writing a date give the ISO form. 29 February passes in 2028 but not in 2026, nor
// in 2100, a century year not divisible by 400.
TEST(ProtocolSummaryTest, SearchDates) {
    struct Case {
        const char* text;
        const char* iso;  // nullptr: refused
    } cases[] = {
        {"2026-12-31", "2026-12-31"},
        {"31.12.2026", "2026-12-31"},
        {"29.02.2028", "2028-02-29"},
        {"2026-02-29", nullptr},
        {"2100-02-29", nullptr},
        {"2026-13-01", nullptr},
        {"2026-1-01", nullptr},
        {"32.01.2026", nullptr},
        {"2026-12-31'--", nullptr},
        {"+026-12-31", nullptr},
        {"", nullptr},
        {"2026/12/31", nullptr},
    };
    for (const Case& c : cases) {
        // The preset text shows that a refused date leaves the output as it was.
        std::string iso = "kept", error;
        EXPECT_EQ(ParseSearchDate(c.text, iso, error), c.iso != nullptr) << c.text;
        EXPECT_EQ(iso, c.iso ? c.iso : "kept") << c.text;
        if (!c.iso) {
            EXPECT_NE(error.find("no date"), std::string::npos) << c.text;
        }
    }
}

}  // namespace
}  // namespace kalvent
