/*
 * Two tables offer the installation types and the interfaces, and an event filter on their
 * viewports notes the row pressed in pickedRow_ and its table in source_. OK passes this pick to
 * the matching callback through Apply, while a double click on a row calls the callback and closes
 * the dialog at once. Cancel closes it without a call. The dialog itself changes nothing in the
 * installation, and one pick is held at a time, the latest.
 */
#include "system/gui/InstallationChoiceDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/CellText.h"
#include "gui/QtText.h"
#include "gui/TitleRow.h"
#include "system/SystemPageState.h"
#include "texts/InstallationTexts.h"
#include "texts/SystemTexts.h"

namespace kalvent {

namespace {

// Column 0 is hidden and has an empty title, so titles and widths describe columns 1 to 3. Widths
// of 35, 35 and 300 go to these in turn; more than three would run past the table.
QTableWidget* MakeList(QWidget* parent, const QStringList& titles, std::initializer_list<int> widths,
                       int rows) {
    auto* list = new QTableWidget(rows, 4, parent);
    list->setHorizontalHeaderLabels(QStringList{QString()} + titles);
    list->verticalHeader()->hide();
    // The minimum is lowered first, because the style's own minimum may be larger than 14 pixels.
    list->verticalHeader()->setMinimumSectionSize(14);
    list->verticalHeader()->setDefaultSectionSize(14);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StyleTitleRow(list->horizontalHeader(), 20);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(255,200,150); }"));
    list->setColumnHidden(0, true);
    int column = 1;
    for (int w : widths)
        list->setColumnWidth(column++, w);
    return list;
}

void Set(QTableWidget* list, int row, int column, const QString& text) {
    list->setItem(row, column, new QTableWidgetItem(text));
}

}  // namespace

InstallationChoiceDialog::InstallationChoiceDialog(const Context& ctx, std::function<void(int)> setType,
                                                   std::function<void(int)> setInterface, QWidget* parent)
    : QDialog(parent), setType_(std::move(setType)), setInterface_(std::move(setInterface)) {
    const TextStore& texts = ctx.texts;
    setWindowTitle(QStringLiteral("Anlagen-Auswahl"));
    types_ = MakeList(
        this,
        {Tx(texts, SystemText::Number), Tx(texts, SystemText::Type), Tx(texts, SystemText::InstallationName)},
        {35, 35, 300}, 25);
    // The shown number is one above the row: row 9 shows number 10 and type 9 % 8 = 1. setType_
    // receives the row, here 9, not the shown number.
    for (int r = 0; r < 25; ++r) {
        Set(types_, r, 1, QString::number(r + 1));
        Set(types_, r, 2, QString::number(r % 8));
        Set(types_, r, 3, Tx(texts, InstallationTypeText(r)));
    }
    interfaces_ = MakeList(
        this,
        {Tx(texts, SystemText::Number), Tx(texts, SystemText::IpAddress), Tx(texts, SystemText::Interface)},
        {35, 135, 200}, 4);
    for (int k = 0; k < 4; ++k) {
        Set(interfaces_, k, 1, QString::number(k));
        Set(interfaces_, k, 2, ToQString(InterfaceAddressText(ctx, k)));
        Set(interfaces_, k, 3, Tx(texts, InterfaceText(k)));
    }
    UpdateCellToolTips(types_);
    UpdateCellToolTips(interfaces_);
    // The 20 pixels of the title row and four rows of 14 make 76; the height of 104 leaves 28 to
    // spare.
    interfaces_->setFixedHeight(20 + 6 * 14);
    // The table's viewport receives the mouse events, not the table itself, and indexAt expects
    // viewport coordinates.
    types_->viewport()->installEventFilter(this);
    interfaces_->viewport()->installEventFilter(this);

    // Standard buttons, so that they speak the program's language.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(ok_, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(types_, 1);
    layout->addWidget(interfaces_);
    layout->addWidget(buttons);
    resize(440, 480);
}

// Without a pick, or after a press on empty space, no callback runs and OK merely closes the
// dialog.
void InstallationChoiceDialog::Apply() {
    if (pickedRow_ == kNone)
        return;
    if (source_ == kTypeList)
        setType_(pickedRow_);
    if (source_ == kInterfaceList)
        setInterface_(pickedRow_);
}

// Presses are noted and passed on, so that the table still selects the row. True is returned only
// after a double click has closed the dialog, which ends the event here.
bool InstallationChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    if (!press && !dbl)
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool typeList = watched == types_->viewport();
    QTableWidget* list = typeList ? types_ : interfaces_;
    const QModelIndex index = list->indexAt(mouse->position().toPoint());
    // A click beside the rows gives an invalid index. kNone lies far above the row numbers in use,
    // so it cannot be mistaken for a row.
    pickedRow_ = index.isValid() ? index.row() : kNone;
    if (typeList) {
        source_ = kTypeList;
        if (dbl && pickedRow_ != kNone) {
            setType_(pickedRow_);
            accept();
            return true;
        }
    } else {
        if (press && pickedRow_ != kNone && pickedRow_ < 4)
            source_ = kInterfaceList;
        // A double click on empty space also clears the source.
        if (dbl) {
            if (pickedRow_ != kNone && pickedRow_ < 4) {
                setInterface_(pickedRow_);
                accept();
                return true;
            }
            source_ = kNothing;
            pickedRow_ = kNone;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace kalvent
