#pragma once

#include <QStringList>

class QFont;
class QTableWidget;
class QTableWidgetItem;

namespace kalvent {

// Column widths that show given texts whole, and tool tips for the texts that still do not fit
// (a translation longer than any default): the cell shows the text elided, the tool tip whole.

// The width a column of the table needs so that each of the texts shows whole in the font.
int ColumnWidthFor(const QTableWidget* table, const QFont& font, const QStringList& texts);

// Whether the item's text shows whole in its cell.
bool CellShowsWhole(const QTableWidget* table, const QTableWidgetItem* item);

// Sets the item's tool tip to its whole text when the cell elides it, clears it otherwise.
void UpdateCellToolTip(const QTableWidget* table, QTableWidgetItem* item);
void UpdateCellToolTips(QTableWidget* table);

}  // namespace kalvent
