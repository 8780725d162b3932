/*
 * Two columns, one for the network server and one for the local file, are built by the same lambda
 * and share their handlers, which take the column index and tell the two cases apart by it. Tick,
 * Connect, Tables and SaveCriteria check the user level again before they act and report through
 * Tell. choice_ holds the ticks as last read from or written to the choice file, and the boxes are
 * set from it after a click. The server's name goes to ctx_.lastStatus at each change of the field
 * and through SaveNetworkServer after a pause, on leaving the field, or before a new choice is
 * written.
 */
#include "system/gui/DatabasePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <optional>

#include "core/TextCodec.h"
#include "gui/GuiOperator.h"
#include "gui/QtText.h"
#include "reports/CriteriaFile.h"
#include "texts/SqlTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

// Index into columns_ and the value the handlers compare with: a column that is not this one is
// treated as the local one, index 1.
constexpr int kNetworkColumn = 0;

// x and y count from the corner of the parent. With a width of 140, the x values 10, 160 and 310
// leave gaps of 10 pixels and end at 450, inside a group 480 wide.
QPushButton* PageButton(QWidget* parent, const QString& text, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, 140, 56);
    return button;
}

// The texts of a column: the network server's or the local file's.
struct ColumnTexts {
    SqlText group;
    SqlText head;
    SqlText connect;
    SqlText create;
    SqlText drop;
    SqlText write;
    std::optional<SqlText> createFile;  // the local database is a file to be made
};
// Without a createFile text the constructor makes no extra button for this column, so createLocal_
// comes from the local column alone.
constexpr ColumnTexts kNetworkTexts{SqlText::NetworkGroup,
                                    SqlText::NetworkHeading,
                                    SqlText::ConnectNetwork,
                                    SqlText::NetworkCreateTables,
                                    SqlText::NetworkDropTables,
                                    SqlText::WriteToNetwork,
                                    std::nullopt};
constexpr ColumnTexts kLocalTexts{SqlText::LocalGroup,        SqlText::LocalHeading,    SqlText::ConnectLocal,
                                  SqlText::LocalCreateTables, SqlText::LocalDropTables, SqlText::WriteToLocal,
                                  SqlText::CreateLocalFile};

}  // namespace

// choice_ is read in the initializer list because the column lambda below already ticks the boxes
// from it.
DatabasePage::DatabasePage(Context& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), choice_(ReadDatabaseChoice(DatabaseChoicePath(ctx.paths))) {
    const TextStore& t = ctx_.texts;
    setAutoFillBackground(true);
    // The lambda lives only as long as the constructor, so it may capture by reference. The click
    // handlers inside it outlive the constructor and therefore take index by value. edit is a
    // reference to the member pointer, through which network_ or local_ is set.
    auto column = [&](int index, int x, const ColumnTexts& texts, QLineEdit*& edit) {
        auto* group = new QGroupBox(Tx(t, texts.group), this);
        group->setGeometry(x, 5, 480, 250);
        Column& c = columns_[static_cast<std::size_t>(index)];
        c.head = new QLabel(Tx(t, texts.head), group);
        c.head->setAlignment(Qt::AlignCenter);
        c.head->setGeometry(10, 20, 460, 20);
        c.connect = PageButton(group, Tx(t, texts.connect), 10, 50);
        connect(c.connect, &QPushButton::clicked, this, [this, index] { Connect(index); });
        c.create = PageButton(group, Tx(t, texts.create), 160, 50);
        c.drop = PageButton(group, Tx(t, texts.drop), 310, 50);
        connect(c.create, &QPushButton::clicked, this, [this, index] { Tables(index, true); });
        connect(c.drop, &QPushButton::clicked, this, [this, index] { Tables(index, false); });
        // The local database is a file: making it is making its tables.
        if (texts.createFile) {
            createLocal_ = PageButton(group, Tx(t, *texts.createFile), 10, 115);
            connect(createLocal_, &QPushButton::clicked, this, [this, index] { Tables(index, true); });
        }
        edit = new QLineEdit(group);
        edit->setGeometry(160, 125, 300, 24);
        // Both fields start disabled. Refresh later enables network_ by the user level and leaves
        // local_ as it is.
        edit->setEnabled(false);
        c.write = new QCheckBox(Tx(t, texts.write), group);
        c.write->setGeometry(10, 200, 460, 20);
        // Ticked before toggled is connected: otherwise showing the stored choice would run Tick
        // and write the choice file during construction.
        c.write->setChecked(ColumnTicked(choice_, index == kNetworkColumn));
        connect(c.write, &QCheckBox::toggled, this, [this, index](bool on) { Tick(index, on); });
    };
    column(kNetworkColumn, 5, kNetworkTexts, network_);
    column(1, 495, kLocalTexts, local_);

    // The network server: USER@HOST:PORT/DATABASE, kept in LASTSTATUS_S.
    savedServer_ = ctx_.lastStatus.Text(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars);
    // The stored name is put in before textChanged is connected, so that loading it neither writes
    // it back nor starts the pause.
    network_->setText(ToQString(NetworkServerName(savedServer_)));
    network_->setMaxLength(LastStatus::kDatabaseChars - 1);
    network_->setPlaceholderText(Tx(t, SqlText::ServerHint));
    network_->setAccessibleName(Tx(t, SqlText::ServerHint));
    // A start on a running timer begins the pause anew. With changes at 0, 400 and 900 ms and a
    // pause of 1000 ms, SaveServer runs once, at 1900 ms.
    serverPause_.setSingleShot(true);
    serverPause_.setInterval(kServerPauseMillis);
    connect(&serverPause_, &QTimer::timeout, this, &DatabasePage::SaveServer);
    connect(network_, &QLineEdit::textChanged, this, [this](const QString& text) {
        ctx_.lastStatus.SetText(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars, ToU16(text));
        serverPause_.start();
    });
    // Return and the loss of focus both end the editing and save at once. SaveServer stops the
    // pause, so the same name is not handled a second time by the timer.
    connect(network_, &QLineEdit::editingFinished, this, &DatabasePage::SaveServer);
    // The local database is a file of this program: there is no server to name, only its folder.
    local_->setText(ToQString(PathText(ctx_.paths.SqlDatabase())));
    local_->setReadOnly(true);
    local_->setAccessibleName(Tx(t, SqlText::LocalFileName));

    auto* info = new QLabel(Tx(t, SqlText::Information), this);
    info->setGeometry(5, 262, 600, 160);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label paints no background of its own by default; without this the Window colour set below
    // would not show.
    info->setAutoFillBackground(true);
    QPalette palette = info->palette();
    palette.setColor(QPalette::Window, QColor(255, 200, 150));
    info->setPalette(palette);

    auto* criteria = new QGroupBox(Tx(t, SqlText::CriteriaGroup), this);
    criteria->setGeometry(610, 262, 365, 160);
    criteria_ = new QPlainTextEdit(criteria);
    criteria_->setGeometry(8, 20, 250, 132);
    criteria_->setPlaceholderText(Tx(t, SqlText::CriteriaHint));
    criteria_->setAccessibleName(Tx(t, SqlText::CriteriaName));
    saveCriteria_ = new QPushButton(Tx(t, SqlText::CriteriaSave), criteria);
    saveCriteria_->setGeometry(265, 20, 92, 30);
    connect(saveCriteria_, &QPushButton::clicked, this, &DatabasePage::SaveCriteria);
    criteriaState_ = new QLabel(criteria);
    criteriaState_->setGeometry(265, 55, 92, 97);
    criteriaState_->setWordWrap(true);
    criteriaState_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // LoadCriteria writes to criteria_ or criteriaState_, and Refresh goes through the controls of
    // both columns and createLocal_, so both calls have to stay behind the creation of all of
    // these.
    LoadCriteria();
    Refresh();
}

DatabasePage::~DatabasePage() {
    // The field loses the focus while the page's base goes, after the timer and the saved name.
    disconnect(network_, nullptr, this, nullptr);
}

void DatabasePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();  // the level may have changed on the system page meanwhile
}

// Loads the level at each call, so that a handler judges by the level at the moment of the click
// and not by the one Refresh saw last.
bool DatabasePage::Allowed() const {
    return DatabasePageEnabled(ctx_.linkControl.userLevel.load());
}

// The criteria text becomes read-only instead of disabled, so that it can still be scrolled and
// copied below the needed level. createLocal_ is used without a null check: the local column must
// have been built before.
void DatabasePage::Refresh() {
    const bool allowed = Allowed();
    for (const Column& c : columns_) {
        c.write->setEnabled(allowed);
        c.create->setEnabled(allowed);
        c.drop->setEnabled(allowed);
        c.connect->setEnabled(allowed);
    }
    createLocal_->setEnabled(allowed);
    network_->setEnabled(allowed);
    criteria_->setReadOnly(!allowed);
    saveCriteria_->setEnabled(allowed);
}

// The last value is false for a plain message. Tables passes true there and takes the result of
// Run as the operator's answer.
void DatabasePage::Tell(const QString& text, MessageIcon icon) {
    GuiOperator::Run({Tx(ctx_.texts, SqlText::Caption), text, icon, false});
}

QString DatabasePage::Said(SqlText message, const std::string& detail) const {
    return ToQString(FormatText(ctx_.texts.Get(message), FromUtf8(detail)));
}

// Compares with the name last handled, not with the last keystroke: a name changed and typed back
// within the pause is not saved again. The pause is stopped first because Tick and editingFinished
// also come here while it may still be running.
void DatabasePage::SaveServer() {
    serverPause_.stop();
    const std::u16string name = ToU16(network_->text());
    if (name == savedServer_)
        return;
    // Tried once per name: a folder that cannot be written is told once, not at every pause.
    savedServer_ = name;
    SaveNetworkServer(ctx_, name);
}

// Puts both boxes back to choice_, since a tick in one column may bear on the other. The signals
// are blocked because setChecked would otherwise emit toggled and enter Tick again.
void DatabasePage::MirrorTicks() {
    for (int k = 0; k < 2; ++k) {
        const QSignalBlocker block(columns_[static_cast<std::size_t>(k)].write);
        columns_[static_cast<std::size_t>(k)].write->setChecked(ColumnTicked(choice_, k == kNetworkColumn));
    }
}

// The box has already changed when toggled arrives, so each way out of this method calls
// MirrorTicks, which takes a refused tick back.
void DatabasePage::Tick(int column, bool ticked) {
    if (!Allowed()) {
        MirrorTicks();
        return;
    }
    const bool network = column == kNetworkColumn;
    // Judged by the text now in the field, so a name just typed counts before it is saved. The
    // tick is taken back before the message appears, and the focus then goes to the field that has
    // to be filled.
    if (!TickAllowed(network, ticked, ToU16(network_->text()))) {
        MirrorTicks();
        Tell(Tx(ctx_.texts, SqlText::ServerMissing), MessageIcon::Warning);
        network_->setFocus();
        return;
    }
    SaveServer();  // the program's next start reads the choice and the name together
    // next becomes choice_ only after the file was written. When writing fails, choice_ keeps its
    // old value and MirrorTicks shows that again.
    const DatabaseChoice next = ChoiceAfterTick(choice_, network, ticked);
    std::string error;
    if (!WriteDatabaseChoice(DatabaseChoicePath(ctx_.paths), next, &error))
        Tell(Said(SqlText::ChoiceNotSaved, error), MessageIcon::Error);
    else
        choice_ = next;
    MirrorTicks();
}

// A true result promises two things: url is filled and ctx_.databaseAdmin is not null. Connect and
// Tables use the pointer without a check of their own and so must call this first.
bool DatabasePage::ColumnUrl(int column, std::string& url) {
    if (!ColumnDatabaseUrl(column == kNetworkColumn, ToU16(network_->text()), url)) {
        Tell(Tx(ctx_.texts, SqlText::ServerMissing), MessageIcon::Warning);
        return false;
    }
    if (!ctx_.databaseAdmin) {
        Tell(Tx(ctx_.texts, SqlText::NoLibrary), MessageIcon::Error);
        return false;
    }
    return true;
}

void DatabasePage::Connect(int column) {
    std::string url;
    if (!Allowed() || !ColumnUrl(column, url))
        return;
    const bool network = column == kNetworkColumn;
    const TextStore& t = ctx_.texts;
    // "Trying to connect ..." stands in the column's head while the server is asked (a server
    // that does not answer takes a few seconds).
    QLabel* head = columns_[static_cast<std::size_t>(column)].head;
    const QString headText = head->text();
    head->setText(Tx(t, network ? SqlText::NetworkConnecting : SqlText::LocalConnecting));
    // setText only schedules a repaint, and the call to Connect below holds up the event loop. The
    // direct repaint brings the text to the screen before the wait.
    head->repaint();
    // Override cursors are stacked, so this needs exactly one restore. It comes before the message
    // boxes, which then show the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool found = false;
    std::string error;
    // Three results are told apart: no connection gives an error with its reason, a connection
    // without the tables a warning, and a connection with them an information. found counts only
    // when connected is true.
    const bool connected = ctx_.databaseAdmin->Connect(url, found, error);
    QApplication::restoreOverrideCursor();
    head->setText(headText);
    if (connected)
        Tell(Tx(t, network ? SqlText::NetworkConnected : SqlText::LocalConnected) + QLatin1Char('\n') +
                 Tx(t, found ? SqlText::TablesFound : SqlText::TablesNotFound),
             found ? MessageIcon::Information : MessageIcon::Warning);
    else
        Tell(Tx(t, network ? SqlText::NetworkNotConnected : SqlText::LocalNotConnected) + QLatin1Char('\n') +
                 QString::fromStdString(error),
             MessageIcon::Error);
}

void DatabasePage::Tables(int column, bool create) {
    std::string url;
    if (!Allowed() || !ColumnUrl(column, url))
        return;
    const bool network = column == kNetworkColumn;
    // Creating starts without a question. For dropping, Run is called and anything but a yes ends
    // here, before the database is touched.
    if (!create && !GuiOperator::Run(
                       {Tx(ctx_.texts, SqlText::DatabaseFile),
                        Tx(ctx_.texts, network ? SqlText::DropNetworkQuestion : SqlText::DropLocalQuestion),
                        MessageIcon::Question, true}))
        return;
    std::string error;
    const bool done =
        create ? ctx_.databaseAdmin->CreateTables(url, error) : ctx_.databaseAdmin->DropTables(url, error);
    if (done)
        Tell(Tx(ctx_.texts, create ? SqlText::TablesCreated : SqlText::TablesDropped),
             MessageIcon::Information);
    else
        Tell(QString::fromStdString(error), MessageIcon::Error);
}

// The file's bytes are taken as UTF-8, the same form SaveCriteria writes. If reading fails, the
// editor stays empty and the state label says why.
void DatabasePage::LoadCriteria() {
    std::string text;
    if (LoadCriteriaText(CriteriaFilePath(ctx_.paths), text)) {
        criteria_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    } else {
        criteriaState_->setText(Tx(ctx_.texts, SqlText::CriteriaUnreadable));
    }
}

void DatabasePage::SaveCriteria() {
    if (!Allowed())
        return;
    const QByteArray bytes = criteria_->toPlainText().toUtf8();
    std::vector<std::string> problems;
    std::string error;
    // Problems do not stop the saving: false means the file was not written, true with entries in
    // problems means it was written but holds lines that go unused.
    if (!SaveCriteriaText(CriteriaFilePath(ctx_.paths), bytes.toStdString(), problems, &error)) {
        criteriaState_->setText(Tx(ctx_.texts, SqlText::CriteriaNotSaved));
        Tell(Said(SqlText::CriteriaNotSavedWhy, error), MessageIcon::Error);
        return;
    }
    if (problems.empty()) {
        criteriaState_->setText(Tx(ctx_.texts, SqlText::CriteriaSaved));
        return;
    }
    // With two problems the label shows the number 2, while the message box below lists both, one
    // to a line.
    criteriaState_->setText(ToQString(
        FormatText(ctx_.texts.Get(SqlText::CriteriaSavedUnused), static_cast<int>(problems.size()))));
    QString list;
    for (const std::string& p : problems)
        list += QStringLiteral("\n") + QString::fromStdString(p);
    Tell(Tx(ctx_.texts, SqlText::CriteriaUnusedLines) + list, MessageIcon::Warning);
}

}  // namespace kalvent
