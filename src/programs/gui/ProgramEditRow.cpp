// The row under the step list that edits the selected step: its number, six number fields (hours
// and minutes share the time column) and five option lists, each under the column it edits.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "gui/QtText.h"
#include "programs/ProgramPageState.h"
#include "programs/gui/ProgramPage.h"
#include "programs/gui/ProgramPageLayout.h"
#include "texts/StepColumnTexts.h"

namespace kalvent {

namespace {
constexpr int kEditRowGap = 8;

// Index of a control's number field, counted from Chamber. It relies on the enumerators from
// Chamber onward standing in the order of the fields.
constexpr int FieldOf(PageControl control) {
    return static_cast<int>(control) - static_cast<int>(PageControl::Chamber);
}
constexpr int kHoursField = FieldOf(PageControl::Hours);
constexpr int kMinutesField = FieldOf(PageControl::Minutes);
// The step list's column each field edits; the option lists take the columns after them.
constexpr int kFieldColumns[kEditFields] = {1, 2, 3, 4, 4, 5};
constexpr int kFirstOptionColumn = 6;
constexpr int kColonWidth = 8;
}  // namespace

// Needs the step list built and placed beforehand, since the row's position is taken from it.
// Returns the row's lower edge, from which BuildButtonRow places the next row.
int ProgramPage::BuildEditRow() {
    constexpr auto& kColumnWidths = ProgramPageLayout::kColumnWidths;
    constexpr int kEditHeight = ProgramPageLayout::kEditHeight;
    const TextStore& t = texts_;
    const int y = steps_->geometry().bottom() + kEditRowGap;
    std::array<int, kStepRowCells> left{};
    // The frame width moves the start inside the list's border, where its first column begins.
    // Each left[c] is then that start plus the widths of the columns before c.
    int x = ProgramPageLayout::kListLeft + steps_->frameWidth();
    for (int c = 0; c < kStepRowCells; ++c) {
        left[static_cast<std::size_t>(c)] = x;
        x += kColumnWidths[c];
    }
    stepNumber_ = new QLabel(this);
    stepNumber_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stepNumber_->setGeometry(left[0], y, kColumnWidths[0] - 2, kEditHeight);
    for (int k = 0; k < kEditFields; ++k) {
        auto* edit = new QLineEdit(this);
        const int column = kFieldColumns[k];
        int fieldLeft = left[static_cast<std::size_t>(column)];
        // Two pixels less than the column leave a gap between neighbouring fields.
        int fieldWidth = kColumnWidths[column] - 2;
        if (k == kHoursField || k == kMinutesField) {  // hours ":" minutes share the time column
            // A column 68 wide would give two fields of 30: hours at offset 0, the colon at 30 and
            // minutes at 38.
            fieldWidth = (kColumnWidths[column] - kColonWidth) / 2;
            if (k == kMinutesField)
                fieldLeft += fieldWidth + kColonWidth;
        }
        edit->setGeometry(fieldLeft, y, fieldWidth, kEditHeight);
        // Minutes stay left-aligned, so both numbers sit close to the colon.
        if (k != kMinutesField)
            edit->setAlignment(Qt::AlignRight);
        // Hours and minutes have the same column heading, so the suffix tells them apart for
        // assistive tools.
        edit->setAccessibleName(Tx(t, StepColumnHeading(column)) +
                                (k == kMinutesField ? QStringLiteral(" min") : QString()));
        fields_[static_cast<std::size_t>(k)] = edit;
    }
    const int timeColumn = kFieldColumns[kHoursField];
    auto* colon = new QLabel(QStringLiteral(":"), this);
    colon->setAlignment(Qt::AlignCenter);
    // The offset repeats the hours field's width from the loop above, so the two formulas must
    // change together.
    colon->setGeometry(
        left[static_cast<std::size_t>(timeColumn)] + (kColumnWidths[timeColumn] - kColonWidth) / 2, y,
        kColonWidth, kEditHeight);
    for (int k = 0; k < kOptionLists; ++k) {
        auto* box = new QComboBox(this);
        // List 0 goes under column 6, list 1 under column 7 and so on, so the lists must keep the
        // order of the columns.
        const int column = kFirstOptionColumn + k;
        box->setGeometry(left[static_cast<std::size_t>(column)], y, kColumnWidths[column] - 2, kEditHeight);
        box->setAccessibleName(Tx(t, StepColumnHeading(column)));
        options_[static_cast<std::size_t>(k)] = box;
    }
    return y + kEditHeight;
}

}  // namespace kalvent
