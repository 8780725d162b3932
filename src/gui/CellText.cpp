#include "gui/CellText.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace kalvent {

namespace {

// Item views draw a cell's text inside margins of the focus frame's width plus one on either
// side; with grid lines the cell is one pixel narrower than its column.
int CellMargins(const QTableWidget* table) {
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return 2 * margin + (table->showGrid() ? 1 : 0);
}

QFont ItemFont(const QTableWidget* table, const QTableWidgetItem* item) {
    const QVariant font = item->data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>() : table->font();
}

}  // namespace

int ColumnWidthFor(const QTableWidget* table, const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // One pixel more than the text: the view lays text out on fractional widths.
    return widest + CellMargins(table) + 1;
}

bool CellShowsWhole(const QTableWidget* table, const QTableWidgetItem* item) {
    const int room = table->columnWidth(item->column()) - CellMargins(table) - 1;
    return QFontMetrics(ItemFont(table, item)).horizontalAdvance(item->text()) <= room;
}

void UpdateCellToolTip(const QTableWidget* table, QTableWidgetItem* item) {
    const QString tip = CellShowsWhole(table, item) ? QString() : item->text();
    if (item->toolTip() != tip)
        item->setToolTip(tip);
}

void UpdateCellToolTips(QTableWidget* table) {
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (QTableWidgetItem* item = table->item(r, c))
                UpdateCellToolTip(table, item);
        }
    }
}

}  // namespace kalvent
