/*
 * The page shows journal records and the result of the journal's check, filtered by installation,
 * event and dates. Read numbers a request and posts it to a worker thread, which reads the files
 * and queues the result back to the page's own thread, where TakeRead fills the widgets.
 * askedTicket_ ties the two ends together: an answer counts only if it carries the latest number.
 * Reload lets the journal write its queued records before it reads.
 */
#include "system/gui/JournalPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "gui/CellText.h"
#include "gui/ShownTextLabel.h"
#include "journal/KeyFile.h"
#include "plant/JournalSetup.h"

namespace kalvent {

namespace {

// Marks both a check line whose chain was found changed and the single entries that report
// themselves as marked.
const QColor kChangedColour(200, 0, 0);
// Records queued a moment ago are written before the page reads the files; a journal that
// cannot write is not waited for longer than this.
constexpr std::chrono::milliseconds kFlushWait{200};

// The length is passed along, so a zero byte within the text does not cut it short.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

JournalPage::JournalPage(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    check_ = new ShownTextLabel(QStringLiteral("Prüfung"), this);
    QFont bold = check_->font();
    bold.setBold(true);
    check_->setFont(bold);

    installation_ = new QComboBox(this);
    installation_->setAccessibleName(QStringLiteral("Anlage"));
    // The item data, not the position, goes into the filter: 0 for all installations, otherwise
    // the installation's number.
    installation_->addItem(QStringLiteral("Alle Anlagen"), 0);
    for (int n = 1; n <= kInstallations; ++n)
        installation_->addItem(QStringLiteral("Anlage %1").arg(n), n);
    event_ = new QComboBox(this);
    event_->setAccessibleName(QStringLiteral("Ereignis"));
    event_->setMinimumWidth(200);
    from_ = new QLineEdit(this);
    from_->setAccessibleName(QStringLiteral("von"));
    from_->setPlaceholderText(QStringLiteral("von TT.MM.JJJJ"));
    to_ = new QLineEdit(this);
    to_->setAccessibleName(QStringLiteral("bis"));
    to_->setPlaceholderText(QStringLiteral("bis TT.MM.JJJJ"));
    reload_ = new QPushButton(QStringLiteral("Aktualisieren"), this);

    list_ = new QTableWidget(0, kColumns, this);
    list_->setHorizontalHeaderLabels({QStringLiteral("Zeit"), QStringLiteral("Benutzer"),
                                      QStringLiteral("Ereignis"), QStringLiteral("Anlage"),
                                      QStringLiteral("Angaben")});
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(18);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setColumnWidth(0, 150);
    list_->setColumnWidth(1, 65);
    list_->setColumnWidth(2, 170);
    list_->setColumnWidth(3, 55);
    list_->horizontalHeader()->setStretchLastSection(true);

    auto* filters = new QHBoxLayout;
    filters->addWidget(installation_);
    filters->addWidget(event_);
    filters->addWidget(from_);
    filters->addWidget(to_);
    filters->addStretch();
    filters->addWidget(reload_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(check_);
    layout->addLayout(filters);
    layout->addWidget(list_);

    connect(reload_, &QPushButton::clicked, this, &JournalPage::Reload);
    // Connected after the installations are filled in, because adding the first item changes the
    // current index. That would call Read while reader_ is still null.
    connect(installation_, &QComboBox::currentIndexChanged, this, &JournalPage::Read);
    connect(event_, &QComboBox::currentIndexChanged, this, &JournalPage::Read);
    connect(from_, &QLineEdit::editingFinished, this, &JournalPage::Read);
    connect(to_, &QLineEdit::editingFinished, this, &JournalPage::Read);
    // event_ is already connected and reader_ not yet made; the signal blocker in FillEventChoices
    // keeps this call from reaching Read.
    FillEventChoices({});

    // The reading thread gets copies of the paths and posts the page it read back here; only the
    // page's own thread touches a widget.
    reader_ = std::make_unique<NewestRequestWorker<Request>>(
        [this, folder = JournalFolder(ctx_.paths), key = KeyFilePath(ctx_.paths.Cfg())](Request r) {
            JournalRecordPage page = ReadJournalPage(folder, key, r.filter, kMostRows);
            // With the page as context object, the queued call runs in the page's thread and is
            // discarded if the page is gone by then. The ticket travels with the result so that
            // TakeRead can match it.
            QMetaObject::invokeMethod(
                this,
                [this, ticket = r.ticket, page = std::move(page)]() mutable {
                    TakeRead(ticket, std::move(page));
                },
                Qt::QueuedConnection);
        });
}

JournalPage::~JournalPage() {
    // The thread ends before the widgets do; an answer it posted is dropped with the page.
    reader_.reset();
}

// The constructor posts no request; the first records are read when the page is shown, and again
// at each later showing.
void JournalPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Reload();
}

// Filter changes go straight to Read and so skip the wait for the flush. With no journal object
// the files are still read.
void JournalPage::Reload() {
    if (ctx_.journal)
        ctx_.journal->Flush(kFlushWait);
    Read();
}

// Filter reads widgets and therefore runs here, in the page's thread; the worker gets the finished
// values.
void JournalPage::Read() {
    reader_->Post({++askedTicket_, Filter()});
}

// If requests 4 and 5 were posted, askedTicket_ is 5: answer 4 is dropped when it arrives and
// answer 5 is shown.
void JournalPage::TakeRead(std::uint64_t ticket, JournalRecordPage page) {
    // An answer to a filter the operator has changed since is dropped: the newer one follows.
    if (ticket != askedTicket_)
        return;
    shownTicket_ = ticket;
    check_->SetFullText(Utf8(page.chain.line));
    // The normal colour is taken from a default palette and not from the label, which may still be
    // red from the reading before.
    QPalette palette = check_->palette();
    palette.setColor(QPalette::WindowText, page.chain.state == JournalChainState::Changed
                                               ? kChangedColour
                                               : QPalette().color(QPalette::WindowText));
    check_->setPalette(palette);
    FillEventChoices(page.kinds);
    ShowList(page.entries);
}

// Clearing and filling the box changes its current index. Unblocked, that would post a new
// request, whose answer would come back here and start the next one, without end.
void JournalPage::FillEventChoices(const std::vector<std::string>& kinds) {
    const QString chosen = event_->currentData().toString();
    QSignalBlocker block(event_);
    event_->clear();
    event_->addItem(QStringLiteral("Alle Ereignisse"), QString());
    for (const std::string& kind : kinds)
        event_->addItem(Utf8(kind), Utf8(kind));
    // The chosen kind stays chosen even when no record of it is left.
    if (!chosen.isEmpty() && event_->findData(chosen) < 0)
        event_->addItem(chosen, chosen);
    // A kind that is not found gives -1, which max turns into 0, the entry for all events.
    event_->setCurrentIndex(std::max(0, event_->findData(chosen)));
}

// Besides collecting the values it colours the date fields, red for a text that does not parse and
// the normal style once it does. date points into the local filter, so the loop fills from and to
// directly.
JournalFilter JournalPage::Filter() {
    JournalFilter filter;
    filter.installation = installation_->currentData().toInt();
    filter.event = event_->currentData().toString().toStdString();
    // A date that is no date is shown as such and lets everything through.
    for (auto [edit, date] : {std::pair{from_, &filter.from}, std::pair{to_, &filter.to}}) {
        const auto parsed = JournalFilterDate(edit->text().toStdString());
        edit->setStyleSheet(parsed ? QString() : QStringLiteral("QLineEdit { color: rgb(200,0,0); }"));
        *date = parsed.value_or(std::string());
    }
    return filter;
}

// Painting is held back while the rows are exchanged, so the list does not redraw for each cell;
// it must be switched on again at the end.
void JournalPage::ShowList(const std::vector<JournalEntry>& entries) {
    list_->setUpdatesEnabled(false);
    list_->clearContents();
    list_->setRowCount(static_cast<int>(entries.size()));
    int row = 0;
    for (const JournalEntry& e : entries) {
        QStringList cells;
        // A damaged record has no fields to rely on, so its file and record number are shown
        // instead, by which it can be found.
        if (e.damaged) {
            cells << QString() << QString() << QStringLiteral("(beschädigt)") << QString()
                  << QStringLiteral("%1, Eintrag %2").arg(Utf8(e.file)).arg(e.record);
        } else {
            // An installation number of 0 leaves its cell blank.
            cells << Utf8(e.ShownTime()) << Utf8(e.level) << Utf8(e.event)
                  << (e.installation > 0 ? QString::number(e.installation) : QString())
                  << Utf8(e.DetailText());
        }
        // Both branches above supply five texts, in the order of the column titles. A further
        // column needs a text in each of them, or cells[c] reads past the end.
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (e.Marked())
                item->setForeground(kChangedColour);
            list_->setItem(row, c, item);
        }
        ++row;
    }
    list_->setUpdatesEnabled(true);
    UpdateCellToolTips(list_);
}

}  // namespace kalvent
