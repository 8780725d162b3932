/*
 * Builds the page at fixed positions and passes what the operator does to the core functions that
 * take the Context, then redraws from the Context, which holds the table and the user level.
 * Changes to the table go through Permitted first, which compares that level with kChangeLevel.
 * Whatever alters the table ends in BuildTable; a new type, a new interface or a load also emits
 * TableChanged. The indicator column is separate: it is painted from the atomic flags in
 * GuiLinkEvents, which this page also writes after a type change or a reconnect.
 */
#include "system/gui/SystemPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

#include "core/ControllerProtocol.h"
#include "gui/CellText.h"
#include "gui/GuiLinkEvents.h"
#include "gui/GuiOperator.h"
#include "gui/ModalRunner.h"
#include "gui/PrinterDialogs.h"
#include "gui/QtText.h"
#include "gui/TitleRow.h"
#include "link/Connect.h"
#include "plant/Login.h"
#include "plant/SettingsFiles.h"
#include "system/SystemPageState.h"
#include "system/gui/HeaderTextDialog.h"
#include "system/gui/InstallationChoiceDialog.h"
#include "texts/InstallationTexts.h"
#include "texts/MainTexts.h"
#include "texts/SystemTexts.h"

namespace kalvent {

namespace {

// The table's style sheet in the constructor spells out the same 255, 200, 150, so the two must
// change together; an indicator in this colour means "not running".
const QColor kPageColour(255, 200, 150);
const QColor kRunningColour(19, 207, 14);
constexpr int kLoginWaitTickMillis = 1000;
// Pixels by column. Entry 0 belongs to the hidden column and is not applied; for columns 3, 4 and
// 7 the value is the lower limit that FitColumns widens from.
constexpr int kColumnWidths[kSystemTableColumns] = {0, 27, 35, 220, 100, 40, 60, 150, 50};

QPushButton* Button(QWidget* parent, const QString& text, int x, int y, int w = 110, int h = 30) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, w, h);
    return button;
}

}  // namespace

// No layout manager is used: each position follows from the table's width, worked out once here,
// and the captions are read from the text store once as well.
SystemPage::SystemPage(Context& ctx, GuiLinkEvents& events, QWidget* parent)
    : QWidget(parent), ctx_(ctx), events_(events) {
    const TextStore& t = ctx_.texts;
    table_ = new QTableWidget(kInstallations, kSystemTableColumns, this);
    QStringList titles{QString(),
                       Tx(t, SystemText::Number),
                       Tx(t, SystemText::Type),
                       Tx(t, SystemText::InstallationName),
                       Tx(t, SystemText::IpAddress),
                       Tx(t, SystemText::Active),
                       Tx(t, SystemText::Released),
                       Tx(t, SystemText::Interface),
                       Tx(t, InstallationText::ControllerColumn)};
    table_->setHorizontalHeaderLabels(titles);
    table_->verticalHeader()->hide();
    // Rows are fixed at 15 pixels because the height set below counts on it, and the indicator
    // table repeats the same sizes so that each LED stays level with its installation.
    table_->verticalHeader()->setMinimumSectionSize(15);
    table_->verticalHeader()->setDefaultSectionSize(15);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StyleTitleRow(table_->horizontalHeader(), 20);
    table_->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(255,200,150); }"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setColumnHidden(0, true);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 1; c < kSystemTableColumns; ++c)
        table_->setColumnWidth(c, kColumnWidths[c]);
    // Must come after the default widths, which it overrides, and before the sum below, which
    // reads the real widths back.
    FitColumns(titles);
    // Frame on both sides plus the visible columns. With a frame of 1 and no column widened: 2 +
    // 682 = 684.
    int tableWidth = 2 * table_->frameWidth();
    for (int c = 1; c < kSystemTableColumns; ++c)
        tableWidth += table_->columnWidth(c);
    // A title row of 20, 24 rows of 15 and 4 to spare make 384 pixels; the vertical scroll bar is
    // off, so rows beyond that height would have no bar to reach them.
    table_->setGeometry(5, 5, tableWidth, 20 + 24 * 15 + 4);

    leds_ = new QTableWidget(kInstallations, 1, this);
    leds_->setHorizontalHeaderLabels({QStringLiteral("LED")});
    leds_->verticalHeader()->hide();
    leds_->verticalHeader()->setMinimumSectionSize(15);
    leds_->verticalHeader()->setDefaultSectionSize(15);
    leds_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StyleTitleRow(leds_->horizontalHeader(), 20);
    leds_->setColumnWidth(0, 35);
    leds_->setSelectionMode(QAbstractItemView::NoSelection);
    leds_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leds_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leds_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int ledsLeft = 5 + tableWidth + 3;
    leds_->setGeometry(ledsLeft, 5, 39, 20 + 24 * 15 + 4);
    // The cells are created once and kept; RefreshIndicators uses them without a null check, so
    // this has to run before its first call.
    for (int r = 0; r < kInstallations; ++r)
        leds_->setItem(r, 0, new QTableWidgetItem);

    // Left edge of the button column, which moves right as the table widens. For a table of 684
    // pixels ledsLeft is 5 + 684 + 3 = 692 and x is 692 + 39 + 26 = 757.
    const int x = ledsLeft + 39 + 26;
    save_ = Button(this, Tx(t, MainText::SaveSettings), x, 10);
    load_ = Button(this, Tx(t, MainText::LoadSettings), x, 45);
    connect_ = Button(this, Tx(t, MainText::ConnectInstallations), x, 80);
    auto* passLabel = new QLabel(Tx(t, MainText::Password), this);
    passLabel->setGeometry(x, 130, 110, 20);
    passCode_ = new QLineEdit(this);
    passCode_->setEchoMode(QLineEdit::Password);
    passCode_->setGeometry(x, 150, 110, 24);
    login_ = Button(this, Tx(t, MainText::LogIn), x, 180);
    logout_ = Button(this, Tx(t, MainText::LogOut), x, 215);
    auto* userLabel = new QLabel(QStringLiteral("Benutzer: "), this);
    userLabel->setGeometry(x, 255, 70, 20);
    level_ = new QLabel(this);
    level_->setGeometry(x + 70, 255, 40, 20);
    printer_ = Button(this, QStringLiteral("Setup Printer"), x, 300);
    headerText_ = Button(this, QStringLiteral("Protokoll Text"), x, 335);
    loginNote_ = new QLabel(this);
    loginNote_->setWordWrap(true);
    loginNote_->setStyleSheet(QStringLiteral("color: rgb(200,0,0);"));
    loginNote_->setGeometry(5, table_->geometry().bottom() + 6, ledsLeft + 39 - 5, 40);
    // Only prepared here; ShowLoginState starts and stops it, and each tick calls that method
    // again to renew the notice.
    loginWait_ = new QTimer(this);
    loginWait_->setInterval(kLoginWaitTickMillis);
    connect(loginWait_, &QTimer::timeout, this, &SystemPage::ShowLoginState);

    connect(printer_, &QPushButton::clicked, this, [this] { SetupPrinter(ctx_, this); });
    connect(save_, &QPushButton::clicked, this, &SystemPage::Save);
    connect(load_, &QPushButton::clicked, this, &SystemPage::Load);
    connect(connect_, &QPushButton::clicked, this, &SystemPage::Reconnect);
    connect(login_, &QPushButton::clicked, this, &SystemPage::Login);
    // Return logs in as "Eingabe" does, but only with something typed: an empty field would
    // otherwise drop the user to level 0 by a stray key press.
    connect(passCode_, &QLineEdit::returnPressed, this, [this] {
        if (!passCode_->text().isEmpty())
            Login();
    });
    connect(logout_, &QPushButton::clicked, this, &SystemPage::Logout);
    connect(headerText_, &QPushButton::clicked, this, &SystemPage::OpenHeaderText);
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        selectedRow_ = row;
        selectedColumn_ = column;
    });
    connect(table_, &QTableWidget::cellDoubleClicked, this, &SystemPage::OpenSelection);

    // The first fill needs all widgets and the timer above: ShowLoginState may already start the
    // timer if the core has a login wait running.
    BuildTable();
    RefreshIndicators();
    ShowLevel();
    ShowLoginState();
    selectedRow_ = kNone;
    selectedColumn_ = kNone;
}

// Replaces each cell with a new item. setItem hands the item to the table, which deletes the one
// it held, so item pointers must not be kept across a call. The selected column is forgotten, the
// selected row stays.
void SystemPage::BuildTable() {
    for (int r = 0; r < kInstallations; ++r) {
        const auto row = SystemTableRow(ctx_, r);
        for (int c = 0; c < kSystemTableColumns; ++c) {
            auto* item = new QTableWidgetItem(ToQString(row[static_cast<std::size_t>(c)]));
            if (c == 2 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
            UpdateCellToolTip(table_, item);
        }
    }
    selectedColumn_ = kNone;
}

// Measures each text that can appear in the name and interface columns, not just those shown now,
// so a later change of type or interface needs no new widths. The indices into titles are the
// table's column numbers.
void SystemPage::FitColumns(const QStringList& titles) {
    // The type names, the addresses of the configured network and the interface names show
    // whole; the page's buttons keep their place to the right of the table.
    constexpr int kMostForNames = 300;
    constexpr int kMostForInterfaces = 200;
    const TextStore& t = ctx_.texts;
    QStringList names{titles[3], Tx(t, InstallationTypeText(kUnconfiguredKind))};
    for (int type = 0; type < kUnconfiguredKind; ++type)
        names << Tx(t, InstallationTypeText(type));
    // One address of the configured network stands in for the column's contents when measuring.
    QStringList addresses{titles[4], QString::fromStdString(ctx_.settings.Address(kGatewayOctet))};
    QStringList interfaces{titles[7]};
    for (int k = 0; k < 4; ++k)
        interfaces << Tx(t, InterfaceText(k));
    const QFont font = table_->font();
    // Between 220 and 300 pixels: names needing 180 get 220, 260 get 260, and 340 are held at 300.
    table_->setColumnWidth(3,
                           std::clamp(ColumnWidthFor(table_, font, names), kColumnWidths[3], kMostForNames));
    // No upper limit here, unlike the other two: an address needing 130 pixels gets 130, one
    // needing 90 keeps the 100.
    table_->setColumnWidth(4, std::max(ColumnWidthFor(table_, font, addresses), kColumnWidths[4]));
    table_->setColumnWidth(
        7, std::clamp(ColumnWidthFor(table_, font, interfaces), kColumnWidths[7], kMostForInterfaces));
}

// An indicator not mapped looks the same as one that is off. The mapped flag is read first, with
// acquire, so a writer has to store the on flag before it; whoever sees the mapping then also sees
// the state stored with it.
QColor SystemPage::IndicatorColour(int row) const {
    auto r = static_cast<std::size_t>(row);
    if (!events_.indicatorMapped[r].load(std::memory_order_acquire))
        return kPageColour;
    return events_.indicatorOn[r].load(std::memory_order_relaxed) ? kRunningColour : kPageColour;
}

void SystemPage::RefreshIndicators() {
    for (int r = 0; r < kInstallations; ++r) {
        QTableWidgetItem* item = leds_->item(r, 0);
        QColor colour = IndicatorColour(r);
        // Cells that already have the right colour are left alone, which keeps repeated calls
        // cheap. A new item's default brush is black, so the first call paints each cell.
        if (item->background().color() != colour)
            item->setBackground(colour);
    }
}

void SystemPage::ShowLevel() {
    level_->setText(QString::number(ctx_.linkControl.userLevel.load()));
}

// Not a silent test: a refusal also shows the message under the given caption, so call it once per
// action and before any question.
bool SystemPage::Permitted(const QString& refusalCaption) {
    if (ctx_.linkControl.userLevel.load() >= kChangeLevel)
        return true;
    GuiOperator::Run({refusalCaption, Tx(ctx_.texts, MainText::NoPermission), MessageIcon::None, false});
    return false;
}

void SystemPage::ShowLoginState() {
    // The wait is the core's; the page only stops offering the login until it is over, so the
    // window goes on working meanwhile.
    const bool waiting = LoginWaitMillis(ctx_) > 0;
    login_->setEnabled(!waiting);
    passCode_->setEnabled(!waiting);
    loginNote_->setText(ToQString(LoginNotice(ctx_)));
    // Calling start on a running timer would begin its second anew, so calls between ticks could
    // put the countdown off.
    if (waiting && !loginWait_->isActive())
        loginWait_->start();
    else if (!waiting)
        loginWait_->stop();
}

void SystemPage::Login() {
    // The core sets the level (0 for a refused code) and journals the one it replaces.
    kalvent::Login(ctx_, ToU16(passCode_->text()));
    passCode_->clear();
    ShowLevel();
    ShowLoginState();
}

void SystemPage::Logout() {
    kalvent::Logout(ctx_);
    passCode_->clear();
    ShowLevel();
}

void SystemPage::Save() {
    if (!Permitted(Tx(ctx_.texts, SystemText::RefusalCaption)))
        return;
    if (!GuiOperator::Run({Tx(ctx_.texts, SystemText::QuestionCaption),
                           Tx(ctx_.texts, SystemText::SaveSettingsQuestion), MessageIcon::Question, true}))
        return;
    SaveSystemTable(ctx_);
}

void SystemPage::Load() {
    if (!Permitted(Tx(ctx_.texts, SystemText::RefusalCaption)))
        return;
    if (!GuiOperator::Run({Tx(ctx_.texts, SystemText::QuestionCaption),
                           Tx(ctx_.texts, SystemText::LoadSettingsQuestion), MessageIcon::Question, true}))
        return;
    // After a failed load neither the cells nor the listeners of TableChanged are touched.
    if (!LoadSystemTable(ctx_))
        return;
    BuildTable();
    emit TableChanged();
}

void SystemPage::Reconnect() {
    if (!Permitted(Tx(ctx_.texts, SystemText::RefusalCaption)))
        return;
    if (!GuiOperator::Run({Tx(ctx_.texts, SystemText::QuestionCaption),
                           Tx(ctx_.texts, SystemText::ReconnectQuestion), MessageIcon::Question, true}))
        return;
    ReconnectAll(ctx_);
    // Each indicator goes back to mapped and off, hence to the page colour, whatever it showed
    // before.
    for (int r = 0; r < kInstallations; ++r) {
        events_.indicatorOn[static_cast<std::size_t>(r)] = false;
        events_.indicatorMapped[static_cast<std::size_t>(r)] = true;
    }
    BuildTable();
    RefreshIndicators();
}

// Does not check the user level itself; OpenSelection does so before it opens the dialog that
// calls this.
void SystemPage::SetInstallationType(int row, int choice) {
    // The row indexes the flag arrays below, so one outside the table is dropped before anything
    // changes.
    if (row < 0 || row >= kInstallations)
        return;
    kalvent::SetInstallationType(ctx_, row, choice);
    // Choices below kNotConfiguredChoice light the indicator at once, that value and those above
    // put it out. The on flag is stored before the mapped flag, the order IndicatorColour relies
    // on.
    events_.indicatorOn[static_cast<std::size_t>(row)] = choice < kNotConfiguredChoice;
    events_.indicatorMapped[static_cast<std::size_t>(row)] = true;
    BuildTable();
    RefreshIndicators();
    emit TableChanged();
}

void SystemPage::SetInterfaceType(int row, int interfaceType) {
    // The core decides whether the change is taken; if it returns false, the table is not rebuilt
    // and no signal goes out.
    if (!kalvent::SetInterfaceType(ctx_, row, interfaceType))
        return;
    BuildTable();
    emit TableChanged();
}

void SystemPage::OpenSelection(int row, int column) {
    if (!Permitted(QStringLiteral("Kalvent2")))
        return;
    // Recorded before the column test, so a double click on a column without a dialog still moves
    // the selection.
    selectedRow_ = row;
    selectedColumn_ = column;
    // Columns 6 (released) and 8 (controller) open nothing; of the visible columns, 1 to 5 and 7
    // lead to the dialog.
    if (row >= kInstallations || column == 6 || column == 8 || column > 8)
        return;
    const int target = row;
    InstallationChoiceDialog dialog(
        ctx_, [this, target](int choice) { SetInstallationType(target, choice); },
        [this, target](int k) { SetInterfaceType(target, k); }, this);
    ModalRunner::Exec(dialog);
}

void SystemPage::OpenHeaderText() {
    if (!Permitted(Tx(ctx_.texts, SystemText::RefusalCaption)))
        return;
    HeaderTextDialog dialog(ctx_, this);
    ModalRunner::Exec(dialog);
}

}  // namespace kalvent
