#pragma once

class QHeaderView;

namespace kalvent {

// The title row above the program's lists: a flat light-orange row (no gradient of the platform
// style) whose titles keep their weight when a row of the list is selected.
void StyleTitleRow(QHeaderView* header, int height);

}  // namespace kalvent
