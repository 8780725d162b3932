#pragma once

#include <string>

#include "core/Clock.h"
#include "programs/ShownProgram.h"
#include "protocols/PrintSetup.h"
#include "texts/TextStore.h"

class QPagedPaintDevice;

namespace kalvent {

// A program as its editor page shows it, laid out on pages: the header text with the page
// number, the program and its file, two lines of column titles and a rule, then the step rows.
// The font is measured at height 73 and scaled to the printable width; lines stand two text
// heights apart and columns at fixed multiples of the font height.
struct ProgramPrintJob {
    const ShownProgram* program = nullptr;
    std::u16string header;  // the print header text
    LocalTime today;
    PageMargins margins;
};

// Draws onto the device (its own margins set to 0, the job's margins apply). An empty step list
// still gives one page ("Seite 1 von 0"). Returns the number of pages drawn, -1 when the device
// cannot be painted on.
int RenderProgram(QPagedPaintDevice& device, const ProgramPrintJob& job, const TextStore& texts);

}  // namespace kalvent
