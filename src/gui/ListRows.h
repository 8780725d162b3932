#pragma once

class QTableWidget;

namespace kalvent {

// The rows of the program's orange lists below their title row: rows of one fixed height without
// row numbers, one whole row selected at a time, nothing edited in place, grid lines, no wrapped
// cell text, the list font and the list colours.
void StyleListRows(QTableWidget* list, int rowHeight);

}  // namespace kalvent
