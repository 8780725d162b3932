#pragma once

#include <string>
#include <vector>

#include "protocols/ProtocolReader.h"

namespace kalvent {

// A protocol read for display, shared by the protocol page, printing and kalventctl: the five
// head lines always, then the lines of the time grid.
struct ProtocolViewOptions {
    int grid = 5;             // time grid G in minutes, at least 1
    bool fahrenheit = false;  // convert the temperature columns of the shown data lines
};

// The lines after the head that the grid shows, in file order, Fahrenheit already applied. A data
// line with Minute M is shown when (M - 1) mod G is 0 or M is the Minute of the last data line.
// A line that is no data line is always shown as it stands and plays no part in the grid.
struct ProtocolSelection {
    std::vector<std::string> head;  // up to five lines, as read
    std::vector<std::string> body;
    std::vector<bool> bodyIsData;  // per body line: a data line (aligned with the data lines)
};
ProtocolSelection SelectProtocolLines(const ProtocolFileLines& file, const ProtocolViewOptions& options,
                                      std::size_t lineLimit);

// The list display of the protocol page: selection with the list's extra alignment tabs.
std::vector<std::string> ListDisplayLines(const ProtocolFileLines& file, const ProtocolViewOptions& options);

// Printing: the head block with the print alignment tabs (five lines at most) and the selected
// body lines, which printing does not align.
struct PrintProtocolText {
    std::vector<std::string> head;       // as read, for measuring
    std::vector<std::string> headBlock;  // aligned
    std::vector<std::string> body;
};
PrintProtocolText PrintProtocolLines(const ProtocolFileLines& file, const ProtocolViewOptions& options);

}  // namespace kalvent
