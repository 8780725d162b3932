/*
 * Sets up a table's row header, selection, font and palette in one call.
 */
#include "gui/ListRows.h"

#include <QHeaderView>
#include <QTableWidget>

#include "gui/Fonts.h"
#include "gui/ListColours.h"

namespace kalvent {

void StyleListRows(QTableWidget* list, int rowHeight) {
    list->verticalHeader()->hide();
    // The style's own minimum can exceed a small rowHeight; setting the minimum as well lets such
    // rows keep the requested height.
    list->verticalHeader()->setMinimumSectionSize(rowHeight);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setFont(Fonts::Normal(11));
    // Changed on a copy of the list's palette, so its other colour roles stay.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, ListColours::Body());
    palette.setColor(QPalette::Text, ListColours::Text());
    list->setPalette(palette);
}

}  // namespace kalvent
