#pragma once

#include <string>

#include "reports/ReportLines.h"

class QPagedPaintDevice;

namespace kalvent {

// One batch on one page: a title with the header text, the head and figures as a table, the
// verdict in large letters, and a chart of chamber, core and humidity, actual against
// set-point, over the batch minutes with the step changes marked.
struct ReportPage {
    std::u16string header;  // the protocol header text; may be empty
    const BatchData* batch = nullptr;
    const BatchFigures* figures = nullptr;
    bool fahrenheit = false;
};

// False when the device cannot be painted on.
bool RenderReport(QPagedPaintDevice& device, const ReportPage& page);

}  // namespace kalvent
