#include "gui/TitleRow.h"

#include <QHeaderView>

namespace kalvent {

void StyleTitleRow(QHeaderView* header, int height) {
    header->setFixedHeight(height);
    // Selecting a row would otherwise set the titles of its sections in bold.
    header->setHighlightSections(false);
    // With borders of its own the section is painted flat in the given colour; with a background
    // alone the platform style still draws its shaded button.
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(255,170,120); border: none;"
                       " border-right: 1px solid rgb(160,160,160); border-bottom: 1px solid rgb(160,160,160);"
                       " padding: 0px 3px; }"));
}

}  // namespace kalvent
