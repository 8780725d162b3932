#include "shell/gui/OverviewList.h"

#include <QHeaderView>

#include "gui/CellText.h"
#include "gui/Fonts.h"
#include "gui/QtText.h"

namespace kalvent {

namespace {

constexpr int kLabelColumn = 1;
constexpr int kValueColumn = 2;
// The row whose label is the batch number of the status.
constexpr int kBatchRow = 7;
const QString kLook = QStringLiteral("QTableWidget { background: rgb(255,200,150); }");
const QString kGreyLook = QStringLiteral("QTableWidget { background: rgb(215,215,215); }");
const QColor kGreyText(110, 110, 110);

}  // namespace

OverviewList::OverviewList(const TextStore& texts, int width, QWidget* parent)
    : QTableWidget(kOverviewRows, 3, parent), texts_(texts) {
    // No header, full-row selection, grid lines.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setColumnHidden(0, true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(kLook);
    resize(width, kOverviewRows * kRowHeight + 2);
    FitColumns();
    const auto labels = OverviewLabels(texts);
    for (int r = 0; r < kOverviewRows; ++r) {
        setItem(r, kLabelColumn, new QTableWidgetItem(ToQString(labels[static_cast<std::size_t>(r)])));
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(r, kValueColumn, value);
    }
    UpdateCellToolTips(this);
}

void OverviewList::FitColumns() {
    // The labels and every step function name whole; a smaller type only where a translation
    // would not fit otherwise, and what still does not fit shows its whole text as a tool tip.
    QStringList labels;
    for (const auto& label : OverviewLabels(texts_))
        labels << ToQString(label);
    labels << QStringLiteral("BNr: 999") << QStringLiteral("BNr: -1");
    QStringList values;
    for (const auto& name : AllStepFunctionNames(texts_))
        values << ToQString(name);
    values << QStringLiteral("PNr: 65535");
    const int room = width() - 2 * frameWidth();
    QFont font;
    int labelWidth = 0;
    for (int pixels : {13, 12, 11}) {
        font = Fonts::Normal(pixels);
        labelWidth = ColumnWidthFor(this, font, labels);
        if (labelWidth + ColumnWidthFor(this, font, values) <= room)
            break;
    }
    setFont(font);
    setColumnWidth(kLabelColumn, labelWidth);
    setColumnWidth(kValueColumn, room - labelWidth);
}

void OverviewList::Show(const OverviewRows& rows) {
    // Only the cells whose text changed are repainted (Qt joins them into one paint); switching
    // updates off and on again would repaint the whole list at every poll.
    for (int r = 0; r < kOverviewRows; ++r) {
        QString value = ToQString(rows.values[static_cast<std::size_t>(r)]);
        QTableWidgetItem* cell = item(r, kValueColumn);
        if (cell->text() != value) {
            cell->setText(value);
            UpdateCellToolTip(this, cell);
        }
    }
    QString batch = ToQString(rows.labels[kBatchRow]);
    QTableWidgetItem* label = item(kBatchRow, kLabelColumn);
    if (label->text() != batch) {
        label->setText(batch);
        UpdateCellToolTip(this, label);
    }
}

void OverviewList::ShowNote(const QString& note) {
    const bool stale = !note.isEmpty();
    setStyleSheet(stale ? kGreyLook : kLook);
    for (int r = 0; r < kOverviewRows; ++r) {
        for (int c = kLabelColumn; c <= kValueColumn; ++c) {
            QTableWidgetItem* cell = item(r, c);
            if (stale)
                cell->setForeground(kGreyText);
            else
                cell->setData(Qt::ForegroundRole, QVariant());
        }
    }
    setToolTip(note);
    setAccessibleDescription(note);
}

}  // namespace kalvent
