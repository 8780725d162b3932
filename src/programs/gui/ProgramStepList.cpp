// The list of the program's steps: one row a step, a column a step field, at fixed widths and row
// heights, one row selected at a time and nothing edited in place.
#include <QHeaderView>
#include <QTableWidget>

#include "gui/ListRows.h"
#include "gui/QtText.h"
#include "gui/TitleRow.h"
#include "programs/gui/ProgramPage.h"
#include "programs/gui/ProgramPageLayout.h"
#include "texts/StepColumnTexts.h"
#include "texts/TabTexts.h"

namespace kalvent {

void ProgramPage::BuildStepList() {
    constexpr int kRowHeight = 14;
    constexpr int kHeadingHeight = 17;
    constexpr int kListTop = 38;
    constexpr int kVisibleRows = 18;
    constexpr auto& kColumnWidths = ProgramPageLayout::kColumnWidths;
    const TextStore& t = texts_;
    steps_ = new QTableWidget(0, kStepRowCells, this);
    QStringList headings;
    for (int c = 0; c < kStepRowCells; ++c)
        headings << Tx(t, StepColumnHeading(c));
    steps_->setHorizontalHeaderLabels(headings);
    StyleTitleRow(steps_->horizontalHeader(), kHeadingHeight);
    steps_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StyleListRows(steps_, kRowHeight);
    steps_->setAccessibleName(Tx(t, TabText::Programs));
    int width = 2 * steps_->frameWidth() + 18;  // room for the scroll bar
    for (int c = 0; c < kStepRowCells; ++c) {
        steps_->setColumnWidth(c, kColumnWidths[c]);
        width += kColumnWidths[c];
    }
    steps_->setGeometry(ProgramPageLayout::kListLeft, kListTop, width,
                        kHeadingHeight + kVisibleRows * kRowHeight + 2 * steps_->frameWidth());
}

}  // namespace kalvent
