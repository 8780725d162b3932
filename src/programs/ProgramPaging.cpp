/*
 * Works out the layout of a printed program and composes its text, leaving the drawing to the
 * caller. The font height follows from a ratio of widths, the text height then gives the rows per
 * page and the line positions, and the composed lines carry tabs that the stop tables turn into
 * columns. The order of tabs in the text and the stop tables must therefore change together.
 */
#include "programs/ProgramPaging.h"

#include <algorithm>
#include <cstdint>

#include <fmt/printf.h>

#include "core/TextCodec.h"
#include "texts/MainTexts.h"

namespace kalvent {

namespace {

constexpr int kHeadTabStops = 43;

// The column headings of a printed program, on two lines.
constexpr MainText kFirstHeadingLine[] = {MainText::PrintedStep,    MainText::PrintedRelativeHumidity,
                                          MainText::PrintedTime,    MainText::PrintedFunction,
                                          MainText::PrintedAdvance, MainText::PrintedHumidity,
                                          MainText::PrintedDeltaF,  MainText::PrintedShower};
constexpr MainText kSecondHeadingLine[] = {MainText::PrintedChamber, MainText::PrintedCore,
                                           MainText::PrintedDeltaTemp};

std::u16string Number(int value) {
    return FromUtf8(std::to_string(value));
}

}  // namespace

int ProgramFontHeight(int printableWidth, int measuredWidth) {
    if (measuredWidth <= 0 || printableWidth <= 0)
        return kProgramMeasureHeight;
    const double r = static_cast<double>(printableWidth) / measuredWidth;
    // The r * 12 part is truncated before the sum, the other part only with the total: widths 4500
    // and 3000 give r = 1.5, then 18 + 109.5, and a height of 127.
    const double h = static_cast<double>(static_cast<std::int64_t>(r * 12)) + r * kProgramMeasureHeight;
    return std::max(1, static_cast<int>(h));
}

ProgramPaging PageProgram(int printableHeight, int textHeight, int rows) {
    ProgramPaging p;
    // The divisor is at least 1, so a text height of 0 cannot divide by zero.
    p.linesPerPage = printableHeight / std::max(2 * textHeight, 1);
    // A page must hold at least one step row below the head, or printing would not end.
    p.rowsPerPage = std::max(p.linesPerPage - 9, 1);
    // Adding rowsPerPage - 1 rounds up: height 3000 and text height 50 give 30 lines and 21 rows a
    // page, so 43 rows take (43 + 20) / 21 = 3 pages.
    p.pages = rows <= 0 ? 0 : (rows + p.rowsPerPage - 1) / p.rowsPerPage;
    return p;
}

int ProgramLineY(int topMargin, int textHeight, int k) {
    return topMargin + kProgramLineTop + k * 2 * textHeight;
}

const std::vector<int>& ProgramTabStops(int lineIndex) {
    // The tables are static because the function returns references to them, which must outlive
    // the call.
    static const std::vector<int> head{kHeadTabStops};
    static const std::vector<int> titles{6, 12, 19, 31, 41, 51, 61};
    static const std::vector<int> subTitles{3, 9, 16};
    static const std::vector<int> none;
    switch (lineIndex) {
        case 0:
        case 1:
        case 2:
            return head;
        case 4:
            return titles;
        case 5:
            return subTitles;
        default:
            return none;
    }
}

const std::vector<int>& ProgramRowTabStops() {
    // These are the stops of both heading lines merged, ten stops for eleven cells, so that the
    // values stand under their headings.
    static const std::vector<int> rows{3, 6, 9, 12, 16, 19, 31, 41, 51, 61};
    return rows;
}

ProgramPrintText ComposeProgramPrint(const ShownProgram& program, const TextStore& texts,
                                     const std::u16string& headerText, const LocalTime& today) {
    const std::u16string date = FromUtf8(fmt::sprintf("%02d.%02d.%4d", today.day, today.month, today.year));
    ProgramPrintText out;
    out.head[0] = headerText;
    out.head[1] = texts.Get(MainText::PrintedProgram) + u":  " + program.number + u"  " + program.name +
                  u"\t" + texts.Get(MainText::PrintedInstallation) + u": " + program.installation;
    out.head[2] = texts.Get(MainText::PrintedProgramFile) + u":  " + program.file + u"\t" +
                  texts.Get(MainText::PrintedDate) + u": " + date;
    // The first heading is recognised by its value and gets no tab, so it must not occur again
    // later in the list.
    for (const MainText column : kFirstHeadingLine)
        out.head[4] += (column != kFirstHeadingLine[0] ? u"\t" : u"") + texts.Get(column);
    // This line begins with a tab, which puts its headings on stops 3, 9 and 16, between those of
    // the line above. Index 3 of the head is left empty.
    for (const MainText column : kSecondHeadingLine)
        out.head[5] += u"\t" + texts.Get(column);
    out.head[6] = std::u16string(120, u'-');
    for (const auto& row : program.rows) {
        std::u16string line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += (c > 0 ? u"\t" : u"") + row[c];
        out.rows.push_back(std::move(line));
    }
    return out;
}

std::u16string ProgramPageLine(const TextStore& texts, const std::u16string& headerText, int page,
                               int pages) {
    return headerText + u"\t" + texts.Get(MainText::Page) + u" " + Number(page) + u" " +
           texts.Get(MainText::PageOf) + u" " + Number(pages);
}

}  // namespace kalvent
