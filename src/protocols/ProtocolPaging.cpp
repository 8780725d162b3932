/*
 * Turns the measured text height into a line capacity per page, from which ProtocolPageSizes then
 * deals out the body lines; margins are converted separately.
 */
#include "protocols/ProtocolPaging.h"

#include <algorithm>
#include <cstdint>

namespace kalvent {

ProtocolPaging PageProtocol(int printableHeight, int selectedLines, int measuredHeight) {
    ProtocolPaging p;
    const std::int64_t h = std::max(measuredHeight, 1);
    const std::int64_t lines = (std::int64_t{printableHeight} * selectedLines + h / 2) / h;
    // At least nine lines: the fixed part of a page and one data line.
    p.linesPerPage = static_cast<int>(std::clamp<std::int64_t>(lines, 9, 1'000'000));
    p.firstPageLines = p.linesPerPage - 7;
    p.laterPageLines = p.linesPerPage - 8;
    const int body = selectedLines - kProtocolPrintHead;
    if (body <= 0)
        return p;
    // Taking off one body line makes up for the larger first page, so all pages count alike: with
    // L = 20 and 26 body lines, 25 / 12 rounds up to 3 pages (13, 12, 1).
    const int rest = selectedLines - 6;
    p.pages = std::max(1, rest / p.laterPageLines + (rest % p.laterPageLines != 0 ? 1 : 0));
    return p;
}

std::vector<int> ProtocolPageSizes(const ProtocolPaging& paging, int bodyLines) {
    std::vector<int> sizes;
    int left = bodyLines;
    int room = paging.firstPageLines;
    // Zero room, as in a default ProtocolPaging, gives no pages instead of looping forever.
    while (left > 0 && room > 0) {
        sizes.push_back(std::min(left, room));
        left -= sizes.back();
        room = paging.laterPageLines;
    }
    return sizes;
}

int MarginPixels(int hundredthsMm, int pixelsPerInch) {
    return static_cast<int>(static_cast<std::int64_t>(hundredthsMm) * pixelsPerInch / 2540);
}

}  // namespace kalvent
