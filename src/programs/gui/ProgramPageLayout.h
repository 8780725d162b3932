#pragma once

#include "programs/StepRows.h"

namespace kalvent {

// Where the program page's rows stand, in pixels: all begin at the step list's left edge, and the
// edit row lies under the step list's columns, so both take their places from the same widths.
struct ProgramPageLayout {
    static constexpr int kColumnWidths[kStepRowCells] = {45, 55, 55, 55, 55, 55, 150, 125, 120, 120, 120};
    static constexpr int kListLeft = 8;
    static constexpr int kEditHeight = 22;  // of every one-line control
};

}  // namespace kalvent
