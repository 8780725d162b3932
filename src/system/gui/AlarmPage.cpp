/*
 * Shows the alarm list with its buttons and passes the operator's requests on to the alarm
 * service. A timer and each showing of the page take a snapshot into state_, and the table is
 * rebuilt from state_ when that reports something to show. The selection goes the other way, from
 * the table into state_, which then decides what is offered and which alarm a request concerns.
 * Acknowledging, shelving and editing the rules each run a modal dialog, journal what changed and
 * tell the operator of a refusal or failure.
 */
#include "system/gui/AlarmPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "alarms/AlarmJournal.h"
#include "alarms/AlarmRulesChange.h"
#include "alarms/AlarmRulesFile.h"
#include "gui/AlarmColours.h"
#include "gui/AlarmQtText.h"
#include "gui/CellText.h"
#include "gui/GuiOperator.h"
#include "gui/ModalRunner.h"
#include "plant/JournalSetup.h"
#include "system/gui/AlarmDialog.h"
#include "system/gui/AlarmRulesDialog.h"

namespace kalvent {

namespace {

constexpr int kRowHeight = 18;
// Wide enough for a state, a time with its user level; a wider cell is cut.
constexpr int kWidestColumn = 180;
const QColor kShelvedText(120, 120, 120);

}  // namespace

// alarms may be null: the page then uses its default texts and the list stays empty. Members are
// initialised in the order of their declaration, so texts_ has to be declared before state_, which
// is built from it.
AlarmPage::AlarmPage(Context& ctx, AlarmService* alarms, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      alarms_(alarms),
      texts_(alarms ? alarms->Texts() : defaultTexts_),
      state_(texts_) {
    list_ = new QTableWidget(0, static_cast<int>(kAlarmColumns), this);
    QStringList heads;
    for (std::size_t c = 0; c < kAlarmColumns; ++c)
        heads << Tx(texts_, HeadOf(static_cast<AlarmColumn>(c)));
    list_->setHorizontalHeaderLabels(heads);
    list_->setAccessibleName(Tx(texts_, AlarmText::PageCaption));
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);

    acknowledge_ = new QPushButton(Tx(texts_, AlarmText::Acknowledge), this);
    shelve_ = new QPushButton(Tx(texts_, AlarmText::Shelve), this);
    rules_ = new QPushButton(Tx(texts_, AlarmText::EditRules), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(acknowledge_);
    buttons->addWidget(shelve_);
    buttons->addStretch();
    buttons->addWidget(rules_);
    // The selected alarm whole: the list's columns leave a long value or note little room.
    details_ = new QLabel(this);
    details_->setWordWrap(true);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without this the label would guess the format, and a text that looks like markup would be
    // shown as rich text.
    details_->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(details_);
    layout->addLayout(buttons);

    connect(list_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> chosen = list_->selectedItems();
        // Whole rows are selected one at a time, so the first item's row stands for the selection;
        // -1 tells state_ that there is none.
        state_.Select(chosen.isEmpty() ? -1 : chosen.front()->row());
        ShowOffers();
    });
    connect(acknowledge_, &QPushButton::clicked, this, [this] { Ask(AlarmAction::Acknowledge); });
    connect(shelve_, &QPushButton::clicked, this, [this] { Ask(AlarmAction::Shelve); });
    connect(rules_, &QPushButton::clicked, this, &AlarmPage::EditRules);
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &AlarmPage::Refresh);
    refresh_.start();
    // Fills the page at once instead of leaving it empty until the timer first fires.
    Refresh();
}

void AlarmPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

// The rows are rebuilt only when Take answers true, but the offers are renewed every time, because
// the user level can change while the alarms stay the same.
void AlarmPage::Refresh() {
    if (alarms_ && state_.Take(alarms_->Snapshot()))
        ShowRows();
    ShowOffers();
}

void AlarmPage::ShowRows() {
    // Clearing and selecting below would otherwise emit itemSelectionChanged, and its handler
    // would overwrite the selection in state_ with the half-built table's, before it is read
    // further down.
    const QSignalBlocker block(list_);
    list_->setUpdatesEnabled(false);
    list_->clearContents();
    list_->setRowCount(static_cast<int>(state_.Rows().size()));
    int r = 0;
    for (const AlarmPageRow& row : state_.Rows()) {
        // Both unacknowledged states count as waiting, also the one whose alarm has already
        // returned.
        const bool waiting =
            row.state == AlarmState::ActiveUnacknowledged || row.state == AlarmState::ReturnedUnacknowledged;
        for (std::size_t c = 0; c < kAlarmColumns; ++c) {
            auto* item = new QTableWidgetItem(FromAlarmText(row.cells[c]));
            item->setFont(CellFont(static_cast<AlarmColumn>(c), waiting));
            // Shelved alarms recede: they are kept from the operator on purpose.
            if (row.state == AlarmState::Shelved)
                item->setForeground(kShelvedText);
            // Comes after the grey of shelved alarms, so in this column the priority's own text
            // colour wins and stays readable on its background.
            if (c == static_cast<std::size_t>(AlarmColumn::Priority)) {
                item->setBackground(AlarmColours::Of(row.priority));
                item->setForeground(AlarmColours::TextOn(row.priority));
            }
            // The table takes ownership of the item and deletes it at the next clearContents.
            list_->setItem(r, static_cast<int>(c), item);
        }
        ++r;
    }
    // The selected row is asked of state_ after the new snapshot, since the alarm may now stand in
    // another row than before or be gone.
    const int selected = state_.SelectedRow();
    if (selected >= 0)
        list_->selectRow(selected);
    else
        list_->clearSelection();
    // The columns as wide as what they show now, up to a limit, so the note, last, gets the room
    // that is left; a cell that is cut shows whole in its tool tip.
    for (int c = 0; c + 1 < static_cast<int>(kAlarmColumns); ++c) {
        // The last column is left out because it stretches over the remaining width. Of the
        // others, one that needs 240 pixels is set to 180 and one that needs 90 keeps 90.
        list_->resizeColumnToContents(c);
        list_->setColumnWidth(c, std::min(list_->columnWidth(c), kWidestColumn));
    }
    list_->setUpdatesEnabled(true);
    // Runs once the widths are final, since they decide which cells are cut.
    UpdateCellToolTips(list_);
}

QFont AlarmPage::CellFont(AlarmColumn column, bool waiting) const {
    // The operator's eye goes to the state of what waits for an acknowledgement; the other cells
    // stay plain, which leaves the list room for all its columns.
    QFont font = list_->font();
    font.setBold(waiting && column == AlarmColumn::State);
    return font;
}

void AlarmPage::ShowOffers() {
    // Read once, so that all three buttons are judged by the same level even if it changes
    // meanwhile.
    const int level = ctx_.linkControl.userLevel.load();
    const auto offer = [](QPushButton* button, const AlarmOffer& o) {
        button->setEnabled(o.enabled);
        // The reason goes into the tool tip, so a disabled button can say why.
        button->setToolTip(FromAlarmText(o.why));
    };
    offer(acknowledge_, state_.AcknowledgeOffer(level));
    offer(shelve_, state_.ShelveOffer(level));
    rules_->setEnabled(level >= kChangeLevel);
    details_->setText(SelectedAlarm(QStringLiteral("  |  ")));
}

AlarmActor AlarmPage::Actor() const {
    return {UserLevel(ctx_), ctx_.linkControl.userLevel.load()};
}

// Joins the selected row's cells as "head: text" and leaves out the empty ones; without a
// selection the result is empty. The separator lets the same text serve as one line under the list
// and as separate lines in the dialog.
QString AlarmPage::SelectedAlarm(const QString& separator) const {
    const int row = state_.SelectedRow();
    if (row < 0)
        return {};
    const AlarmPageRow& r = state_.Rows()[static_cast<std::size_t>(row)];
    QStringList parts;
    for (std::size_t c = 0; c < kAlarmColumns; ++c) {
        if (!r.cells[c].empty())
            parts << Tx(texts_, HeadOf(static_cast<AlarmColumn>(c))) + QStringLiteral(": ") +
                         FromAlarmText(r.cells[c]);
    }
    return parts.join(separator);
}

void AlarmPage::Ask(AlarmAction action) {
    // Taken before the dialog: the request is about the alarm the operator chose, even if the
    // list moves while the dialog is open.
    const std::optional<long long> id = state_.SelectedId();
    if (!id)
        return;
    AlarmDialog dialog(texts_, action, SelectedAlarm(QStringLiteral("\n")), this);
    // The dialog runs its own event loop, so the refresh timer goes on firing and may change the
    // rows and the selection behind it.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;
    // The level as it is now: a logout while the dialog was open is not overlooked.
    Apply(PageRequest(action, *id, Actor(), dialog.HoursText(), dialog.Text()));
}

void AlarmPage::Apply(const AlarmRequest& request) {
    if (!alarms_)
        return;
    const AlarmOutcome outcome = alarms_->Apply(request);
    // Transition and refusal are looked at separately: a transition is journalled, a refusal is
    // only shown to the operator.
    if (outcome.transition)
        Note(ctx_, AlarmJournalEvent(*outcome.transition, UserLevel(ctx_)));
    if (outcome.refusal)
        Tell(FromAlarmText(RefusalMessage(texts_, *outcome.refusal, request.id)), MessageIcon::Warning);
    // Shows the result at once, and after a refusal the list as the service now has it.
    Refresh();
}

void AlarmPage::EditRules() {
    if (ctx_.linkControl.userLevel.load() < kChangeLevel)
        return;
    std::string before;
    // The text as loaded is both what the dialog starts from and the old side of the journal
    // entry; if it cannot be read there is nothing sound to edit, so no dialog opens.
    if (!LoadAlarmRulesText(AlarmRulesPath(ctx_.paths), before)) {
        Tell(Tx(texts_, AlarmText::RulesUnreadable), MessageIcon::Error);
        return;
    }
    // The callback holds before by reference, which works because the dialog runs and ends inside
    // this method.
    AlarmRulesDialog dialog(
        texts_, before, [this, &before](const std::string& after) { return SaveRules(before, after); }, this);
    ModalRunner::Exec(dialog);
}

// Answers false only when the file could not be saved. Problems found in the rules do not stop the
// save; they are listed afterwards as a warning and the answer is still true.
bool AlarmPage::SaveRules(const std::string& before, const std::string& after) {
    std::vector<std::string> problems;
    std::string error;
    if (!SaveAlarmRulesText(AlarmRulesPath(ctx_.paths), after, problems, &error)) {
        Tell(FromAlarmText(texts_.Format(AlarmText::RulesNotSaved, error)), MessageIcon::Error);
        return false;
    }
    // No event comes back when there is no change to record, and then nothing is journalled.
    if (const auto change = AlarmRulesChangeEvent(before, after, UserLevel(ctx_)))
        Note(ctx_, *change);
    // Only after the save, so that the service reloads the new rules and not the old ones.
    if (alarms_)
        alarms_->ReloadRules();
    if (problems.empty()) {
        Tell(Tx(texts_, AlarmText::RulesSaved), MessageIcon::Information);
        return true;
    }
    // With two problems the message is a headline carrying the number 2, a line of introduction
    // and then one line for each problem.
    QString list =
        FromAlarmText(texts_.Format(AlarmText::RulesSavedUnused, static_cast<int>(problems.size()))) +
        QStringLiteral("\n") + Tx(texts_, AlarmText::RulesUnusedLines);
    for (const std::string& p : problems)
        list += QStringLiteral("\n") + FromAlarmText(p);
    Tell(list, MessageIcon::Warning);
    return true;
}

void AlarmPage::Tell(const QString& text, MessageIcon icon) {
    GuiOperator::Run({Tx(texts_, AlarmText::PageCaption), text, icon, false});
}

}  // namespace kalvent
