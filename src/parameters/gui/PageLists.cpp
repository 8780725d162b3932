/*
 * Builds the tables of the pages and updates them sparingly: a cell is created on first use and
 * rewritten only when its text or colour differs. MakePageList leaves the first right-aligned
 * column in a property of the table, where SetCell finds it, so the two belong together. Further
 * helpers report clicks beside the items, fill a combo box without signals and read the link's
 * arrival counters.
 */
#include "parameters/gui/PageLists.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidget>

#include "gui/ListRows.h"
#include "gui/QtText.h"
#include "gui/TitleRow.h"

namespace kalvent {

namespace {

constexpr int kHeadingHeight = 20;
constexpr int kRowHeight = 15;
constexpr const char* kRightFrom = "rightFrom";

// The press position is relative to the viewport, as indexAt expects, so the filter has to sit
// there; as a child of the viewport it is deleted along with it.
class EmptyClickFilter : public QObject {
  public:
    EmptyClickFilter(QAbstractItemView* list, std::function<void()> clicked)
        : QObject(list->viewport()), list_(list), clicked_(std::move(clicked)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            !list_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
            clicked_();
        return QObject::eventFilter(watched, event);
    }

  private:
    QAbstractItemView* list_;
    std::function<void()> clicked_;
};

}  // namespace

void OnEmptyClick(QAbstractItemView* list, std::function<void()> clicked) {
    list->viewport()->installEventFilter(new EmptyClickFilter(list, std::move(clicked)));
}

QTableWidget* MakePageList(QWidget* parent, std::span<const int> widths, const QStringList& titles,
                           int rightFrom) {
    auto* list = new QTableWidget(0, static_cast<int>(widths.size()), parent);
    list->setHorizontalHeaderLabels(titles);
    StyleTitleRow(list->horizontalHeader(), kHeadingHeight);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's own minimum would otherwise keep narrow columns wider than asked for.
    list->horizontalHeader()->setMinimumSectionSize(0);
    StyleListRows(list, kRowHeight);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        list->setColumnWidth(static_cast<int>(c), widths[c]);
        if (widths[c] == 0)
            list->setColumnHidden(static_cast<int>(c), true);
    }
    list->setProperty(kRightFrom, rightFrom);
    return list;
}

void SetCell(QTableWidget* list, int row, int column, const QString& text) {
    QTableWidgetItem* item = list->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // Alignment is set once, at creation: with rightFrom 3, columns 3 and up are
        // right-aligned.
        if (column >= list->property(kRightFrom).toInt())
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list->setItem(row, column, item);
    }
    if (item->text() != text)
        item->setText(text);
}

void SetCellBackground(QTableWidget* list, int row, int column, const QColor& colour) {
    QTableWidgetItem* item = list->item(row, column);
    // A cell that SetCell has not created yet is skipped, so the text must come before the colour.
    if (item && item->background().color() != colour)
        item->setBackground(colour);
}

// 0x32FF32 splits into 50, 255 and 50.
QColor RgbColour(std::uint32_t rgb) {
    return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
            static_cast<int>(rgb & 0xFF)};
}

void ShowEntries(QComboBox* box, const std::vector<std::u16string>& entries, int selected) {
    // Clearing and filling move the current index; unblocked, a page's handler would take that for
    // a choice by the user. Callers therefore update their view themselves, as IoPage::Refill does
    // with Mirror.
    QSignalBlocker block(box);
    box->clear();
    for (const auto& entry : entries)
        box->addItem(ToQString(entry));
    box->setCurrentIndex(selected);
}

ArrivalMarks::ArrivalMarks(const GuiLinkEvents& events, ParameterSet set)
    : events_(events), set_(static_cast<std::size_t>(set)) {
    // Starting from the present counts makes arrivals before construction count as seen.
    for (std::size_t i = 0; i < seen_.size(); ++i)
        seen_[i] = Count(i);
}

std::uint64_t ArrivalMarks::Count(std::size_t i) const {
    return events_.setArrivals[i][set_].load(std::memory_order_acquire);
}

}  // namespace kalvent
