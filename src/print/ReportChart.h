#pragma once

#include <QRect>
#include <vector>

#include "reports/BatchData.h"

class QPainter;

namespace kalvent {

// The curves of a batch in a rectangle: temperatures against the left scale, humidity (0..100 %)
// against the right one, minutes across. Set-points are dashed. A gap in the minutes breaks the
// curves: what was not recorded is not drawn. Step changes are thin vertical lines with the new
// step's number.
void DrawBatchChart(QPainter& painter, const QRect& area, const std::vector<BatchSample>& samples,
                    bool fahrenheit);

}  // namespace kalvent
