/*
 * Checks the arithmetic that divides protocols and programs into printed pages, and the text lines
 * composed for a program printout. Page height and line height give the lines per page; what the
 * head takes up is subtracted, and the remaining rows give the page count. The cases sit on the
 * edges where one more row needs another page, and on pages too small for the head.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "core/TextCodec.h"
#include "programs/ProgramPaging.h"
#include "protocols/ProtocolPaging.h"

namespace kalvent {
namespace {

// With a measured height of 10 pixels a line and a printable height of 400, L is 40: the first
// page takes 33 data lines, every further page 32.
ProtocolPaging Forty(int dataLines) {
    // The measured height grows with the number of lines, so the quotient stays at 10 pixels for
    // any dataLines.
    const int selected = kProtocolPrintHead + dataLines;
    return PageProtocol(400, selected, 10 * selected);
}

TEST(ProtocolPagingTest, PageCountFollowsTheFirstAndLaterPageSizes) {
    struct Case {
        int dataLines;
        int pages;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{33, 1}, Case{34, 2}, Case{65, 2}, Case{66, 3}}) {
        const ProtocolPaging p = Forty(c.dataLines);
        EXPECT_EQ(p.linesPerPage, 40);
        EXPECT_EQ(p.pages, c.pages) << c.dataLines << " data lines";
    }
}

TEST(ProtocolPagingTest, PagesHoldEveryLineOnceAndAsManyPagesAsThePageLineCounts) {
    // Starts at 1 because front() needs at least one page; zero lines are checked separately after
    // the loop. At 300 lines, 33 + 8 * 32 = 289 fit on nine pages and 11 are left for a tenth.
    for (int lines = 1; lines <= 300; ++lines) {
        const ProtocolPaging p = Forty(lines);
        const auto sizes = ProtocolPageSizes(p, lines);
        ASSERT_EQ(static_cast<int>(sizes.size()), p.pages) << lines;
        EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), lines);
        EXPECT_LE(sizes.front(), 33);
        for (std::size_t k = 1; k < sizes.size(); ++k)
            EXPECT_LE(sizes[k], 32);
    }
    EXPECT_TRUE(ProtocolPageSizes(Forty(0), 0).empty());
}

TEST(ProtocolPagingTest, PageTooSmallForNineLinesStillEnds) {
    const ProtocolPaging p = PageProtocol(30, 25, 250);  // three lines a page
    // Subtracting the head from three lines leaves nothing, so the count is held at 1; with zero
    // lines a page the paging would never advance.
    EXPECT_EQ(p.laterPageLines, 1);
    EXPECT_EQ(ProtocolPageSizes(p, 20).size(), static_cast<std::size_t>(p.pages));
}

TEST(ProtocolPagingTest, MarginsInPixelsAreTruncated) {
    // Margins are in hundredths of a millimetre, 2540 to the inch: 100 * 600 / 2540 = 23.6.
    EXPECT_EQ(MarginPixels(100, 600), 23);  // 1 mm at 600 dpi: 23.6
    EXPECT_EQ(MarginPixels(100, 300), 11);
    EXPECT_EQ(MarginPixels(2540, 600), 600);
    EXPECT_EQ(MarginPixels(0, 600), 0);
}

TEST(ProgramPagingTest, FortyLinesGiveThirtyOneRowsAndNinetyNineStepsFourPages) {
    // Each line takes twice the font height, so 4000 / 100 gives 40 lines, of which nine are not
    // rows. Three pages hold 93 steps and the last six need a fourth.
    const ProgramPaging p = PageProgram(40 * 2 * 50, 50, 99);
    EXPECT_EQ(p.linesPerPage, 40);
    EXPECT_EQ(p.rowsPerPage, 31);
    EXPECT_EQ(p.pages, 4);
    EXPECT_EQ(PageProgram(4000, 50, 1).pages, 1);
    EXPECT_EQ(PageProgram(4000, 50, 31).pages, 1);
    EXPECT_EQ(PageProgram(4000, 50, 32).pages, 2);
    EXPECT_EQ(PageProgram(4000, 50, 0).pages, 0);  // "Seite 1 von 0"
    // One line a page is less than the head takes, so the row count is held at 1.
    EXPECT_EQ(PageProgram(100, 50, 5).rowsPerPage, 1);
}

TEST(ProgramPagingTest, FontHeightScalesWithTheWidthRatio) {
    // Both terms grow with r, as 12 r and 73 r; the total is cut to a whole number, 28.33 to 28.
    EXPECT_EQ(ProgramFontHeight(4000, 2000), 24 + 146);  // r = 2
    EXPECT_EQ(ProgramFontHeight(1000, 3000), 4 + 24);    // r = 1/3: 4 + 24.33
    EXPECT_EQ(ProgramLineY(23, 30, 7), 23 + 10 + 7 * 60);
}

TEST(ProgramPagingTest, ComposedLinesCarryTheShownCells) {
    TextStore texts;
    ShownProgram program;
    program.number = u"12";
    program.name = u"Kochschinken";
    program.installation = u"3   Rauchanlage";
    program.file = u"Test.PRG";
    program.rows.push_back({u"1", u"75", u"", u"68", u"1:30", u"", u"Kochen", u"Zeit", u"", u"", u""});
    const ProgramPrintText text = ComposeProgramPrint(program, texts, u"Kopf", LocalTime{2026, 3, 4});
    EXPECT_EQ(ToUtf8(text.head[0]), "Kopf");
    EXPECT_EQ(ToUtf8(text.head[1]), "Gewähltes Programm:  12  Kochschinken\tAnlage: 3   Rauchanlage");
    EXPECT_EQ(ToUtf8(text.head[2]), "Gewählte Programm-Datei:  Test.PRG\tDatum: 04.03.2026");
    EXPECT_TRUE(text.head[3].empty());
    EXPECT_EQ(ToUtf8(text.head[4]),
              "Schritt\t% RF\tZeit\tFunktion\tFortschaltung\tFeuchte\tDelta F-Wert\tDuschen");
    EXPECT_EQ(ToUtf8(text.head[5]), "\tKammer\tKern\tD - Temp");
    EXPECT_EQ(text.head[6], std::u16string(120, u'-'));
    ASSERT_EQ(text.rows.size(), 1u);
    // Empty cells keep their tabs, ten for eleven cells, so later cells stay in their columns.
    EXPECT_EQ(ToUtf8(text.rows[0]), "1\t75\t\t68\t1:30\t\tKochen\tZeit\t\t\t");
    EXPECT_EQ(ToUtf8(ProgramPageLine(texts, u"Kopf", 2, 3)), "Kopf\tSeite 2 von 3");
}

}  // namespace
}  // namespace kalvent
