#pragma once

#include <vector>

namespace kalvent {

// How a printed protocol is cut into pages. Every page carries the header line, the page line, an
// empty line and the five head lines above its data lines; the first page holds one data line
// more than the others.
//
// selectedLines S counts the head (five lines) and the selected body lines; lineHeight h is the
// height of the measured text (header line, the S lines and a closing empty line).
struct ProtocolPaging {
    int linesPerPage = 0;    // L
    int firstPageLines = 0;  // body lines of the first page: L - 7
    int laterPageLines = 0;  // body lines of every further page: L - 8
    int pages = 0;           // P; 0 when there is no body line
};

inline constexpr int kProtocolPrintHead = 5;

// L = trunc((printableHeight * S + h / 2) / h). A page too small for nine lines would leave no
// room for data lines; it is given one data line a page, so that printing always comes to an end.
ProtocolPaging PageProtocol(int printableHeight, int selectedLines, int measuredHeight);

// The number of body lines on each page, in order; empty when there is no body line.
std::vector<int> ProtocolPageSizes(const ProtocolPaging& paging, int bodyLines);

// A margin in hundredths of a millimetre as device pixels, truncated.
int MarginPixels(int hundredthsMm, int pixelsPerInch);

}  // namespace kalvent
