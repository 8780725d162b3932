/*
 * Connects the editor's widgets to a ProgramPageState, which holds the data and decides what is
 * allowed. User actions are passed to the state first, and Mirror then copies the result back into
 * the widgets. Revision counters spare the lists a refill when their content is unchanged, and
 * line edits and combo boxes are written with their signals blocked, so that mirroring does not
 * look like user input. The state is initialised when the page is first shown.
 */
#include "programs/gui/ProgramPage.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

#include "gui/ListColours.h"
#include "gui/PrinterDialogs.h"
#include "gui/QtText.h"
#include "print/PrintDocument.h"
#include "programs/ProgramPageState.h"
#include "programs/gui/FileNameBox.h"
#include "texts/ContextTexts.h"

namespace kalvent {

namespace {

// One hook shared by all pages, created on first use, so it can be set before a page exists.
ProgramPage::MenuHook& MenuHookSlot() {
    static ProgramPage::MenuHook hook;
    return hook;
}

// Columns 1..5 hold the values of the number fields and are right-aligned.
bool Aligned(int column) {
    return column >= 1 && column <= 5;
}

// Equal text is left alone because setText would move the cursor to the end and drop the selection
// while the user types. The blocked signals keep a programmatic change from being handled as an
// edit.
void SetTextQuietly(QLineEdit* edit, const QString& text) {
    if (edit->text() == text)
        return;
    QSignalBlocker block(edit);
    edit->setText(text);
}

}  // namespace

// A set hook replaces the menu's exec: it receives the filled menu and returns the chosen action,
// or null for none. An empty hook restores the normal menu.
void ProgramPage::SetMenuHook(MenuHook hook) {
    MenuHookSlot() = std::move(hook);
}

ProgramPage::ProgramPage(Context& ctx, ProgramDesk& desk, ModelFamily family, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      page_(std::make_unique<ProgramPageState>(ctx, desk, family)),
      texts_(ctx.texts) {
    // Ties the class's own counts to the ones the loops below run to.
    static_assert(kFields == kEditFields && kLists == kOptionLists);
    BuildControls();
}

// Defined here because the unique_ptr needs the complete ProgramPageState to delete it.
ProgramPage::~ProgramPage() = default;

ShownProgram ProgramPage::Shown() const {
    return page_->Shown();
}

QComboBox* ProgramPage::FileList() const {
    return files_;
}

// The order matters: the edit row is placed under the step list, the button row under the edit
// row, and the connections need the finished widgets.
void ProgramPage::BuildControls() {
    BuildHeadRow();
    BuildStepList();
    BuildButtonRow(BuildEditRow());
    ConnectControls();
}

void ProgramPage::Print() {
    const PrintEnvironment env{ctx_.texts, ctx_.op, ctx_.paths, ctx_.lastStatus.HeaderText()};
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Kalvent2 Program"));
    // The printer choice is passed as a callback, so PrintProgram decides when the user is asked.
    // The printer lives on this stack frame and must not be used after the call.
    PrintProgram(Shown(), ctx_.clock.Now(), env,
                 [&]() -> QPagedPaintDevice* { return ChoosePrinter(ctx_, printer, this); });
}

void ProgramPage::showEvent(QShowEvent* event) {
    // Initialising waits for the first show; later shows keep the state, including the selection,
    // as it is.
    if (!page_->Initialised()) {
        page_->Initialise();
        Mirror();
        ShowProgramName();
    }
    QWidget::showEvent(event);
}

// Mirrors whether or not leaving succeeded, since the attempt itself may have changed the state.
bool ProgramPage::Leave() {
    const bool left = page_->Leave();
    Mirror();
    return left;
}

// Unlike a plain Mirror, ShowProgramName rewrites the name even when the program list's revision
// is unchanged.
void ProgramPage::RefreshAfterUpload() {
    page_->RefreshAfterUpload();
    Mirror();
    ShowProgramName();
}

void ProgramPage::UnitChanged() {
    page_->UnitChanged();
    Mirror();
}

// Handles what the widgets' own signals do not cover: right clicks, presses below the last row,
// keys that move the list's row, and leaving the program name. Apart from the right click, events
// go on to the widget as usual.
bool ProgramPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == steps_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int row = steps_->rowAt(mouse->position().toPoint().y());
        if (mouse->button() == Qt::RightButton) {
            // rowAt gives -1 below the last row; the click is still reported to the state, but
            // there is no row to select.
            if (row >= 0)
                steps_->selectRow(row);
            RowClicked(row, true);
            OpenContextMenu(mouse->globalPosition().toPoint());
            // Consumed, so the table does not process the same press again after the menu has
            // closed.
            return true;
        }
        if (row < 0)
            RowClicked(-1, false);
    } else if (watched == steps_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool moves = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
                           key == Qt::Key_Home || key == Qt::Key_Up || key == Qt::Key_Down ||
                           (key >= Qt::Key_1 && key <= Qt::Key_9);
        // The list moves its current row after this event; the row is taken up once it has.
        if (moves)
            QTimer::singleShot(0, this, [this] { RowClicked(steps_->currentRow(), false); });
    } else if ((watched == programs_ || watched == programs_->lineEdit()) &&
               event->type() == QEvent::FocusOut) {
        // Opening the box's own list also takes the focus away, with the popup reason; the name is
        // not finished then and must not be taken over.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            page_->ProgramNameLeft(ToU16(programs_->currentText()));
            Mirror();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProgramPage::RowClicked(int row, bool right) {
    page_->SelectRow(row, right);
    Mirror();
}

void ProgramPage::OpenContextMenu(const QPoint& globalPos) {
    // The state decides whether a menu opens and which entries it offers, so the row has to be
    // reported through RowClicked first.
    const StepMenu offer = page_->ContextMenu();
    if (!offer.open)
        return;
    QMenu menu(this);
    QAction* insert = offer.insert ? menu.addAction(Tx(texts_, ContextText::InsertStep)) : nullptr;
    QAction* remove = offer.remove ? menu.addAction(Tx(texts_, ContextText::DeleteStep)) : nullptr;
    menu.addAction(Tx(texts_, ContextText::CancelStepMenu));
    QAction* chosen = MenuHookSlot() ? MenuHookSlot()(menu) : menu.exec(globalPos);
    // The null test is needed: a dismissed menu returns null, and an entry that was not offered is
    // null too, so a bare comparison would insert a step on dismissal.
    if (chosen && chosen == insert)
        page_->InsertStep();
    else if (chosen && chosen == remove)
        page_->DeleteStep();
    else
        return;
    Mirror();
}

void ProgramPage::FileNameEdited(const QString& text) {
    page_->TypeFileName(ToU16(text));
    // The state may keep less than was typed, and its version then replaces the text in the box.
    const QString kept = ToQString(page_->FileNameText());
    if (kept != text) {
        // Read before the text is replaced, as setText moves the cursor to the end. If "ab/c" with
        // the cursor at 3 is kept as "abc", the cursor goes to 2, where it stood before the
        // refused character.
        const int cursor = std::min<int>(files_->lineEdit()->cursorPosition(), static_cast<int>(kept.size()));
        SetTextQuietly(files_->lineEdit(), kept);
        files_->lineEdit()->setCursorPosition(cursor > 0 ? cursor - 1 : 0);
    }
    Mirror();
}

void ProgramPage::ShowProgramName() {
    if (!programs_->isEnabled())
        return;
    SetTextQuietly(programs_->lineEdit(), ToQString(page_->ProgramName()));
    // With the whole name selected, typing replaces it at once.
    programs_->lineEdit()->selectAll();
    programNumber_->setText(ToQString(page_->ProgramNumberText()));
}

// ---- mirroring the page's state --------------------------------------------------------------------

void ProgramPage::MirrorRows() {
    // An unchanged revision means the cells already match, so the usual Mirror call costs no more
    // than this comparison.
    if (rowsSeen_ == page_->rowsRevision)
        return;
    rowsSeen_ = page_->rowsRevision;
    const auto& rows = page_->Rows();
    // Holds back repainting while the cells change; it must be switched on again below or the list
    // stays frozen.
    steps_->setUpdatesEnabled(false);
    steps_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < kStepRowCells; ++c) {
            const QString text = ToQString(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            // Rows added by setRowCount have no items yet, so null means the cell must be created.
            // Existing items are reused and written only when their text differs.
            QTableWidgetItem* item = steps_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(text);
                item->setTextAlignment(Aligned(c) ? Qt::AlignRight | Qt::AlignVCenter
                                                  : Qt::AlignLeft | Qt::AlignVCenter);
                steps_->setItem(r, c, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    }
    steps_->setUpdatesEnabled(true);
    markShown_ = -2;  // repaint the mark on the new rows
    // A marked row takes precedence over the selected one when choosing what to scroll into view.
    const int scrollTo = page_->MarkedRow() >= 0 ? page_->MarkedRow() : page_->SelectedRow();
    if (scrollTo >= 0 && scrollTo < steps_->rowCount())
        steps_->scrollToItem(steps_->item(scrollTo, 0));
}

// Normally touches just two rows: when the mark moves from 3 to 5, row 3 loses its background and
// row 5 gains it.
void ProgramPage::MirrorMark() {
    const int marked = page_->MarkedRow();
    if (marked == markShown_)
        return;
    for (int r : {markShown_, marked}) {
        if (r < 0 || r >= steps_->rowCount())
            continue;
        for (int c = 0; c < kStepRowCells; ++c) {
            if (QTableWidgetItem* item = steps_->item(r, c))
                item->setBackground(r == marked ? QBrush(ListColours::Marked()) : QBrush());
        }
    }
    // -2 means that the backgrounds are unknown after a refill: items are reused and may carry an
    // old mark anywhere, so every other row is checked and cleaned.
    if (markShown_ == -2) {
        for (int r = 0; r < steps_->rowCount(); ++r) {
            if (r == marked)
                continue;
            for (int c = 0; c < kStepRowCells; ++c) {
                if (QTableWidgetItem* item = steps_->item(r, c);
                    item && item->background().style() != Qt::NoBrush)
                    item->setBackground(QBrush());
            }
        }
    }
    markShown_ = marked;
}

// Between revisions the box is left alone, so a name being typed survives other Mirror calls.
void ProgramPage::MirrorPrograms() {
    if (programsSeen_ == page_->programsRevision)
        return;
    programsSeen_ = page_->programsRevision;
    QSignalBlocker block(programs_);
    programs_->clear();
    QStringList entries;
    for (const auto& entry : page_->ProgramEntries())
        entries << ToQString(entry);
    programs_->addItems(entries);
    programs_->setCurrentIndex(page_->SelectedProgramIndex());
    // setCurrentIndex has put the list entry into the line edit; the program's name as the state
    // gives it replaces that text.
    SetTextQuietly(programs_->lineEdit(), ToQString(page_->ProgramName()));
}

void ProgramPage::MirrorOptions() {
    if (optionsSeen_ != page_->optionsRevision) {
        optionsSeen_ = page_->optionsRevision;
        for (int k = 0; k < kOptionLists; ++k) {
            QComboBox* box = options_[static_cast<std::size_t>(k)];
            QSignalBlocker block(box);
            box->clear();
            for (const auto& entry : page_->OptionEntries(k))
                box->addItem(ToQString(entry));
        }
    }
    // Runs after a refill as well, because filling an empty box selects its first entry by itself.
    for (int k = 0; k < kOptionLists; ++k) {
        QComboBox* box = options_[static_cast<std::size_t>(k)];
        if (box->currentIndex() != page_->OptionIndex(k)) {
            QSignalBlocker block(box);
            box->setCurrentIndex(page_->OptionIndex(k));
        }
    }
}

void ProgramPage::MirrorFiles() {
    if (filesSeen_ != page_->filesRevision) {
        filesSeen_ = page_->filesRevision;
        QSignalBlocker block(files_);
        files_->clear();
        for (const auto& name : page_->FileEntries())
            files_->addItem(ToQString(name));
        // Adding to the empty box has selected its first file. The index is reset so that no file
        // appears chosen, and the state's file name is written below.
        files_->setCurrentIndex(-1);
    }
    SetTextQuietly(files_->lineEdit(), ToQString(page_->FileNameText()));
}

// Brings every widget in line with the state. Rows come before the mark, which is repainted on the
// new rows, and enabling comes before the focus.
void ProgramPage::Mirror() {
    const auto& installations = page_->Installations();
    if (installations_->count() != static_cast<int>(installations.size())) {
        QSignalBlocker block(installations_);
        installations_->clear();
        for (const auto& entry : installations)
            installations_->addItem(ToQString(entry.text));
    }
    // Checked after a possible refill, which moves the index.
    if (installations_->currentIndex() != page_->InstallationEntry()) {
        QSignalBlocker block(installations_);
        installations_->setCurrentIndex(page_->InstallationEntry());
    }
    MirrorRows();
    MirrorMark();
    MirrorPrograms();
    MirrorOptions();
    MirrorFiles();
    programNumber_->setText(ToQString(page_->ProgramNumberText()));
    stepNumber_->setText(ToQString(page_->StepNumberText()));
    for (int k = 0; k < kEditFields; ++k)
        SetTextQuietly(fields_[static_cast<std::size_t>(k)], ToQString(page_->FieldText(k)));

    if (page_->RowOpen() && page_->SelectedRow() >= 0) {
        // The current row alone is not enough: it can be the right one while the highlight has
        // been cleared.
        if (steps_->currentRow() != page_->SelectedRow() || steps_->selectedItems().isEmpty())
            steps_->selectRow(page_->SelectedRow());
    } else if (!steps_->selectedItems().isEmpty()) {
        steps_->clearSelection();
    }

    auto enable = [this](QWidget* w, PageControl c) { w->setEnabled(page_->Enabled(c)); };
    enable(stepNumber_, PageControl::StepNumber);
    // The enumerators starting at Chamber must follow the order of the fields, and those starting
    // at Function the order of the option lists; otherwise the wrong widgets are switched.
    for (int k = 0; k < kEditFields; ++k)
        enable(fields_[static_cast<std::size_t>(k)],
               static_cast<PageControl>(static_cast<int>(PageControl::Chamber) + k));
    for (int k = 0; k < kOptionLists; ++k)
        enable(options_[static_cast<std::size_t>(k)],
               static_cast<PageControl>(static_cast<int>(PageControl::Function) + k));
    enable(apply_, PageControl::Apply);
    enable(save_, PageControl::Save);
    enable(programs_, PageControl::ProgramList);
    enable(files_, PageControl::FileName);

    // Comes after the enabling, since a disabled widget does not accept the focus.
    if (auto focus = page_->TakeFocus()) {
        QWidget* target = nullptr;
        switch (*focus) {
            case PageControl::Apply:
                target = apply_;
                break;
            case PageControl::FileName:
                target = files_;
                break;
            default: {
                // Chamber gives index 0, the first field. A control outside the number fields
                // falls out of range and leaves the focus where it is.
                const int k = static_cast<int>(*focus) - static_cast<int>(PageControl::Chamber);
                if (k >= 0 && k < kEditFields)
                    target = fields_[static_cast<std::size_t>(k)];
            }
        }
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace kalvent
