#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "programs/ShownProgram.h"
#include "texts/TextStore.h"

namespace kalvent {

// The printed program: a font measured at height 73 is scaled so that the widest line fills the
// printable width, lines stand two text heights apart, and every page repeats seven head lines.
inline constexpr int kProgramMeasureHeight = 73;
inline constexpr int kProgramHeadLines = 7;
inline constexpr int kProgramLineTop = 10;  // pixels below the top margin

// H = trunc(trunc(r * 12) + r * 73) for r = printable width / measured width.
int ProgramFontHeight(int printableWidth, int measuredWidth);

struct ProgramPaging {
    int linesPerPage = 0;  // n = trunc(printable height / (2 * text height))
    int rowsPerPage = 0;   // n - 9, at least 1
    int pages = 0;         // ceiling(rows / rowsPerPage); 0 for an empty step list
};
ProgramPaging PageProgram(int printableHeight, int textHeight, int rows);

// Top of line k of a page (k = 0..6 the head lines, 7.. the step rows).
int ProgramLineY(int topMargin, int textHeight, int k);

// Tab stops in multiples of the font height H for the lines that expand tabs.
const std::vector<int>& ProgramTabStops(int lineIndex);  // 0..2 and 4..5; others: none
const std::vector<int>& ProgramRowTabStops();

// The texts of the printed program, without the page part of line 1.
struct ProgramPrintText {
    std::array<std::u16string, kProgramHeadLines> head;  // line 1 is the header text alone
    std::vector<std::u16string> rows;
};
// today: the date of line 3 ("DD.MM.YYYY").
ProgramPrintText ComposeProgramPrint(const ShownProgram& program, const TextStore& texts,
                                     const std::u16string& headerText, const LocalTime& today);
// Line 1 of page k (from 1) of P: header, a tab, "Seite k von P".
std::u16string ProgramPageLine(const TextStore& texts, const std::u16string& headerText, int page, int pages);

}  // namespace kalvent
