/*
 * Builds the fixed-size main window and keeps it current from the shared context. A timer runs
 * PollLinkEvents, which turns the flags and the second counter in events_ into refreshes of the
 * overview, the number displays, the graph and the alarms. The selected installation in ctx_
 * decides whose values show, currentFamily_ records which sheet is open, and note_ marks the
 * selected installation as having no connection. Changing to another sheet and ending the program
 * both pass through LeaveProgramEditor, which can refuse.
 */
#include "shell/gui/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>

#include "alarms/AlarmService.h"
#include "alarms/AlarmSummary.h"
#include "alarms/AlarmWords.h"
#include "texts/ButtonTexts.h"
#include "texts/ContextTexts.h"
#include "texts/InstallationTexts.h"
#include "texts/MainTexts.h"

#include "gui/AlarmColours.h"
#include "gui/AlarmQtText.h"
#include "gui/Fonts.h"
#include "gui/GuiLinkEvents.h"
#include "gui/ModalRunner.h"
#include "gui/QtText.h"
#include "gui/ShownTextLabel.h"
#include "programs/ProgramImages.h"
#include "programs/gui/ProgramPage.h"
#include "programs/gui/TransferDialog.h"
#include "protocols/gui/TrendGraph.h"
#include "shell/DisplayValues.h"
#include "shell/LinkNotice.h"
#include "shell/OverviewRows.h"
#include "shell/gui/AlarmBanner.h"
#include "shell/gui/NumberDisplay.h"
#include "shell/gui/PageSheet.h"
#include "system/gui/AlarmPage.h"
#include "system/gui/SystemPage.h"

namespace kalvent {

const QColor MainWindow::kLitButton(0, 255, 0);
const QColor MainWindow::kUnlitButton(220, 220, 220);

namespace {

constexpr int kDisplayY[5] = {5, 40, 75, 110, 145};
constexpr MainText kDisplayLabel[5] = {MainText::ChamberDisplay, MainText::CoreDisplay,
                                       MainText::HumidityDisplay, MainText::StepTimeDisplay,
                                       MainText::WaitTimeDisplay};
// The right end of the row below the graph (selector, unit, caption of the curves).
constexpr int kSelectorRowRight = 1009;
// At most this many missed seconds are caught up after the window was busy; the graph takes one
// sample per second, so a short stall leaves no gap.
constexpr std::uint64_t kMaxCatchUp = 5;
// The bottom row: the four sheet buttons, the alarm banner, the banner of a lost connection and
// "ENDE".
constexpr int kBottomRowY = 680;
constexpr int kBottomRowHeight = 32;
constexpr int kSheetButtonWidth = 130;
constexpr int kSheetButtonStep = 134;
// Four button steps after the left margin: 2 + 4 * 134 = 538. Up to the link banner at 662, less
// the gap of 4, the alarm banner is 120 pixels wide.
constexpr int kAlarmBannerX = 2 + 4 * kSheetButtonStep;
constexpr int kLinkBannerX = 662;
constexpr int kBannerGap = 4;

// The lowest byte is red, then green, then blue: 0x0000FF gives pure red and 0xFF0000 pure blue.
// The top byte is ignored.
QColor FromColourRef(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

}  // namespace

// Child widgets are created before the refreshes at the end use them, and the poll timer starts
// last. The alarm service may be null: the window then has no alarm banner and RefreshAlarms does
// nothing. The program desk is built on the images object, so that one has to exist first.
MainWindow::MainWindow(Context& ctx, GuiLinkEvents& events, AlarmService* alarms, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      events_(events),
      alarms_(alarms),
      images_(std::make_unique<ProgramImages>(ctx)),
      desk_(*images_) {
    const TextStore& t = ctx_.texts;
    setWindowTitle(QStringLiteral("Kalvent2"));
    setFixedSize(1012, 716);

    // Number displays.
    for (int k = 0; k < 5; ++k) {
        // Stays empty for a display without a scale of its own.
        std::optional<ShownText::NumberScale> scale;
        if (const auto shown = DisplayValues::Scale(static_cast<DisplayValues::Display>(k)))
            scale = ShownText::NumberScale{shown->minimum, shown->maximum, shown->step};
        auto* display = new NumberDisplay(Tx(t, kDisplayLabel[k]), scale, this);
        display->move(2, kDisplayY[k]);
        displays_[static_cast<std::size_t>(k)] = display;
    }

    // The whole room between the number displays and the graph.
    overview_ = new OverviewList(t, 465 - 3 - 246, this);
    overview_->move(246, 5);

    // Live graph.
    graph_ = new TrendGraph(ctx_, this);
    graph_->move(465, 5);

    selector_ = new QComboBox(this);
    selector_->setFont(Fonts::Normal(12));
    connect(selector_, &QComboBox::currentIndexChanged, this, &MainWindow::SelectorChanged);
    // A size smaller than the selector's: the row below the graph leaves the caption of the
    // curves little room beside a selector wide enough for every installation type.
    unit_ = new ShownTextLabel(Tx(t, ContextText::TemperatureUnit), this);
    unit_->setFont(Fonts::Normal(11));
    caption_ = new ShownTextLabel(Tx(t, ContextText::DisplayOrder), this);
    caption_->setFont(Fonts::Normal(11));
    // Measures with the fonts of the selector and the unit and places all three widgets, so it has
    // to come after they are created and their fonts set.
    LayoutSelectorRow();
    caption_->SetFullText(graph_->Caption());
    connect(graph_, &TrendGraph::CaptionChanged, caption_, &ShownTextLabel::SetFullText);
    connect(graph_, &TrendGraph::TemperatureUnitChosen, this, &MainWindow::SetTemperatureUnit);

    // Property sheets; the system sheet shows first.
    for (int s = 1; s <= 4; ++s) {
        auto* sheet = new PageSheet(s, ctx_, events_, desk_, alarms_, this);
        sheet->setGeometry(2, 190, 1008, 485);
        sheet->setVisible(s == 4);
        sheets_[static_cast<std::size_t>(s - 1)] = sheet;
        connect(this, &MainWindow::InstallationsChanged, sheet, &PageSheet::InstallationsChanged);
    }
    for (int family = 1; family <= 3; ++family) {
        PageSheet* sheet = sheets_[static_cast<std::size_t>(family - 1)];
        connect(this, &MainWindow::TemperatureUnitChanged, sheet->ProgramEditor(), &ProgramPage::UnitChanged);
        connect(sheet->ProgramEditor(), &ProgramPage::UpDownRequested, this, &MainWindow::OpenTransfer);
    }
    // One transfer dialog for the whole run; after an upload the page it came from shows the image.
    transfer_ = new TransferDialog(ctx_, *images_, this);
    // The origin doubles as a sheet number, and only sheets 1 to 3 have a program editor to
    // refresh.
    connect(transfer_, &TransferDialog::UploadFinished, this, [this](int origin) {
        if (origin >= 1 && origin <= 3)
            Sheet(origin)->ProgramEditor()->RefreshAfterUpload();
    });
    // The system and alarm pages sit on the fourth sheet, so they can be looked up only after the
    // loop has built it. Later refreshes use these pointers directly.
    systemPage_ = sheets_[3]->FirstPage<SystemPage>();
    alarmPage_ = sheets_[3]->FirstPage<AlarmPage>();
    connect(systemPage_, &SystemPage::TableChanged, this, &MainWindow::RefreshAfterSetup);

    // Buttons.
    for (int s = 1; s <= 4; ++s) {
        auto* button = new QPushButton(Tx(t, SheetButtonText(s)), this);
        button->setGeometry(2 + (s - 1) * kSheetButtonStep, kBottomRowY, kSheetButtonWidth, kBottomRowHeight);
        sheetButtons_[static_cast<std::size_t>(s - 1)] = button;
        connect(button, &QPushButton::clicked, this, [this, s] { ShowSheet(s); });
        SetButtonFace(button, s == 4 ? kLitButton : kUnlitButton);
    }
    // Between the sheet buttons and "ENDE": free room in the row the operator's eyes pass most.
    if (alarms_) {
        alarmBanner_ = new AlarmBanner(alarms_->Texts(), this);
        alarmBanner_->setGeometry(kAlarmBannerX, kBottomRowY, kLinkBannerX - kBannerGap - kAlarmBannerX,
                                  kBottomRowHeight);
        connect(alarmBanner_, &QPushButton::clicked, this, &MainWindow::ShowAlarms);
    }
    banner_ = new QLabel(this);
    banner_->setGeometry(kLinkBannerX, kBottomRowY, 193, kBottomRowHeight);
    banner_->setWordWrap(true);
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setFont(Fonts::Heavy(11));
    banner_->setStyleSheet(QStringLiteral("QLabel { background: rgb(200,0,0); color: white; }"));
    banner_->hide();
    end_ = new QPushButton(Tx(t, ButtonText::End), this);
    end_->setGeometry(860, kBottomRowY, 150, kBottomRowHeight);
    // The callback lets the program editor have its say before the end, just as ShowSheet does
    // before a change of sheet.
    orderlyEnd_ = new OrderlyEnd(ctx_, *this, [this] { return LeaveProgramEditor(); });
    connect(end_, &QPushButton::clicked, orderlyEnd_, &OrderlyEnd::Ask);
    connect(orderlyEnd_, &OrderlyEnd::Stopping, end_, [this] { end_->setEnabled(false); });
    // From this signal on no timer tick refreshes the window any more.
    connect(orderlyEnd_, &OrderlyEnd::Finishing, &poll_, &QTimer::stop);

    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(about, &QShortcut::activated, this, &MainWindow::ShowAbout);

    // Both limits are the same temperature: 250 degrees Celsius * 9 / 5 + 32 = 482 degrees
    // Fahrenheit. SetTemperatureUnit uses the same pair, so the two places have to change
    // together.
    temperatureLimit_ = ctx_.temperatureUnit.load() == 1 ? 482 : 250;
    RefreshOverview();
    RefreshAfterSetup();
    RefreshAlarms();

    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &MainWindow::PollLinkEvents);
    // Seconds counted before the window was ready are taken as seen; otherwise the first poll
    // would try to catch up on them.
    secondsSeen_ = events_.seconds.load();
    poll_.start();
}

MainWindow::~MainWindow() = default;

// Writes the colour into the palette as well as into the style sheet, where it appears as a hex
// name, for example #00ff00 for the lit button. Each call replaces the button's whole style sheet.
void MainWindow::SetButtonFace(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
    // A border of its own makes the style paint the face flat in exactly this colour; with a
    // background alone the platform style shades it.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid rgb(120,120,120);"
                       " border-radius: 2px; }"
                       " QPushButton:pressed { border: 2px solid rgb(80,80,80); }"
                       " QPushButton:disabled { color: gray; }")
            .arg(colour.name()));
}

void MainWindow::LayoutSelectorRow() {
    // Below the graph: the selector wide enough for every installation type, the unit, and the
    // caption of the curves in the rest of the row.
    constexpr int kLeft = 465;
    constexpr int kRight = kSelectorRowRight;
    constexpr int kTop = 167;
    constexpr int kHeight = 22;
    constexpr int kGap = 4;
    constexpr int kLeastForCaption = 100;
    const QFontMetrics selectorMetrics(selector_->font());
    int widest = 0;
    // Measures every type with a two-digit number in front, in the same form as the entries
    // FillSelector builds, so refilling the list needs no new layout.
    for (int type = 0; type < kUnconfiguredKind; ++type) {
        widest = std::max(widest, selectorMetrics.horizontalAdvance(
                                      QStringLiteral("24   ") + Tx(ctx_.texts, InstallationTypeText(type))));
    }
    // The style adds the frame and the arrow of the combo box to the bare text size.
    QStyleOptionComboBox option;
    option.initFrom(selector_);
    // Two pixels either side: the style draws the item text inset by one.
    const QSize wanted = selector_->style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(widest + 4, selectorMetrics.height()), selector_);
    const QFontMetrics unitMetrics(unit_->font());
    // Room for the wider of the two units, so that switching between them moves nothing.
    const int unitWidth = std::max(unitMetrics.horizontalAdvance(Tx(ctx_.texts, ContextText::Celsius)),
                                   unitMetrics.horizontalAdvance(Tx(ctx_.texts, ContextText::Fahrenheit))) +
                          2;
    // The selector gives way before the caption falls under 100 pixels. The row is 1009 - 465 =
    // 544 wide; with a unit of 20 the selector gets at most 544 - 8 - 20 - 100 = 416, and the
    // caption then runs from 909 to 1009.
    const int selectorWidth =
        std::min(wanted.width(), kRight - kLeft - 2 * kGap - unitWidth - kLeastForCaption);
    selector_->setGeometry(kLeft, kTop, selectorWidth, kHeight);
    // Remembered because ShowLinkState widens the unit label for a note and needs the normal place
    // to put it back.
    unitRect_ = QRect(kLeft + selectorWidth + kGap, kTop, unitWidth, kHeight);
    unit_->setGeometry(unitRect_);
    const int captionLeft = kLeft + selectorWidth + kGap + unitWidth + kGap;
    caption_->setGeometry(captionLeft, kTop, kRight - captionLeft, kHeight);
}

// Sheet 4 is stored as family -1, the model sheets as their own number. If the program editor
// refuses to be left, the method returns before anything has changed, so callers that depend on
// the switch have to check currentFamily_.
void MainWindow::ShowSheet(int sheet) {
    if (sheet < 1 || sheet > 4)
        return;
    const int family = sheet == 4 ? -1 : sheet;
    if (family != currentFamily_ && !LeaveProgramEditor())
        return;
    // Set only after the check above, because LeaveProgramEditor finds the editor through the old
    // family.
    currentFamily_ = family;
    for (int s = 1; s <= 4; ++s) {
        sheets_[static_cast<std::size_t>(s - 1)]->setVisible(s == sheet);
        SetButtonFace(sheetButtons_[static_cast<std::size_t>(s - 1)], s == sheet ? kLitButton : kUnlitButton);
    }
}

// Returns true when the caller may go on. Without a modified program, or with the system sheet
// open, there is nothing to ask; otherwise the answer of the open sheet decides.
bool MainWindow::LeaveProgramEditor() {
    if (desk_.programModified == 0 || currentFamily_ < 1 || currentFamily_ > 3)
        return true;
    return Sheet(currentFamily_)->LeaveProgramEditor();
}

void MainWindow::OpenTransfer(int origin, int installation) {
    // The same dialog serves every transfer, so it is given its installation and origin before
    // each showing.
    transfer_->Prepare(installation, static_cast<TransferOrigin>(origin));
    ModalRunner::Exec(*transfer_);
}

// Brings the window in line with a changed installation table. The kinds are derived first because
// the selector is filled from them, and InstallationsChanged goes out last, when the selected
// installation is settled.
void MainWindow::RefreshAfterSetup() {
    ctx_.table.DeriveInstallationKinds();
    for (int family = 1; family <= 3; ++family) {
        sheetButtons_[static_cast<std::size_t>(family - 1)]->setEnabled(ctx_.table.FamilyConfigured(family));
    }
    FillSelector();
    UpdateUnitLabel();
    emit InstallationsChanged();
}

void MainWindow::FillSelector() {
    // Clearing and refilling a combo box changes its current index. Without the block
    // SelectorChanged would run in the middle and overwrite the selected installation.
    QSignalBlocker block(selector_);
    selector_->clear();
    const int selected = ctx_.selectedInstallation.load();
    int current = -1;
    for (int i = 0; i < kInstallations; ++i) {
        const int kind = ctx_.table.InstallationKind(i);
        if (kind == kUnconfiguredKind)
            continue;
        const int number = i + 1;
        // Either format leaves the number within the first three characters, "  7   " or "12   ",
        // which is where SelectorChanged reads it back. Changing the prefix means changing both
        // methods.
        QString text = QString::asprintf(number < 10 ? "%3d   " : "%2d   ", number) +
                       Tx(ctx_.texts, InstallationTypeText(kind));
        // The count before the insertion is the index the new entry will get.
        if (i == selected)
            current = selector_->count();
        selector_->addItem(text);
        selector_->setItemData(selector_->count() - 1, text, Qt::ToolTipRole);
    }
    if (current < 0 && selector_->count() > 0) {
        // The remembered installation is gone: follow the first configured one.
        current = 0;
        // Entries show numbers from 1 while the context counts from 0, so an entry starting with "
        // 3" selects installation 2. With an empty list this is skipped and the stored selection
        // stays as it was.
        ctx_.selectedInstallation = selector_->itemText(0).left(3).trimmed().toInt() - 1;
    }
    selector_->setCurrentIndex(current);
}

// The place in the list is not the installation number, since unconfigured installations are left
// out: the second entry may be number 5. The number is therefore read from the entry's text. An
// index of -1 means that no entry is current.
void MainWindow::SelectorChanged(int index) {
    if (index < 0)
        return;
    bool ok = false;
    const int number = selector_->itemText(index).left(3).trimmed().toInt(&ok);
    if (!ok || number < 1 || number > kInstallations)
        return;
    ctx_.selectedInstallation = number - 1;
    // Runs before the unit label is updated, because it sets the note which that label shows in
    // preference to the unit.
    ShowLinkState();
    UpdateUnitLabel();
    RefreshAlarms();
}

void MainWindow::UpdateUnitLabel() {
    if (!note_.isEmpty()) {
        unit_->SetFullText(note_);
        return;
    }
    unit_->SetFullText(
        Tx(ctx_.texts, ctx_.temperatureUnit.load() == 1 ? ContextText::Fahrenheit : ContextText::Celsius));
}

// The banner speaks for all installations and is updated even when the selection is out of range;
// the note concerns the selected installation alone. Both are compared with what is showing, so
// the repeated calls from the refreshes change the widgets only when the state does.
void MainWindow::ShowLinkState() {
    const QString banner = ToQString(NoConnectionBanner(ctx_.texts, SilentRunningInstallations(ctx_)));
    if (banner != banner_->text()) {
        banner_->setText(banner);
        banner_->setAccessibleName(banner);
        banner_->setVisible(!banner.isEmpty());
    }
    const int i = ctx_.selectedInstallation.load();
    if (i < 0 || i >= kInstallations)
        return;
    const QString note = ToQString(NoConnectionNote(ctx_.texts, ctx_.Record(i).link.Load()));
    if (note == note_)
        return;
    const bool stale = !note.isEmpty();
    // Stored before UpdateUnitLabel runs at the end, which chooses between note and unit by this
    // member.
    note_ = note;
    for (auto* display : displays_)
        display->SetNote(note_);
    overview_->ShowNote(note_);
    // The note needs more room than the unit: it takes the caption's place while it shows.
    if (stale) {
        // Stretches the label from the unit's place to the right end of the row at 1009, over the
        // caption that is hidden below.
        unit_->setGeometry(unitRect_.left(), unitRect_.top(), kSelectorRowRight - unitRect_.left(),
                           unitRect_.height());
    } else {
        unit_->setGeometry(unitRect_);
    }
    caption_->setVisible(!stale);
    UpdateUnitLabel();
}

// A unit other than 1 is stored as 0, and the signal passes on the stored value, so its receivers
// get just 0 or 1.
void MainWindow::SetTemperatureUnit(int unit) {
    ctx_.temperatureUnit = unit == 1 ? 1 : 0;
    temperatureLimit_ = unit == 1 ? 482 : 250;
    UpdateUnitLabel();
    emit TemperatureUnitChanged(ctx_.temperatureUnit.load());
}

void MainWindow::RefreshOverview() {
    const int i = ctx_.selectedInstallation.load();
    if (i < 0 || i >= kInstallations)
        return;
    overview_->Show(
        MakeOverviewRows(ctx_.Record(i).status.Load(), ctx_.table.InstallationKind(i), ctx_.texts));
    // An answer turns a stale installation live at once: the overview follows it without waiting
    // for the next second.
    if (!note_.isEmpty())
        ShowLinkState();
}

// Does the work of one elapsed second for the selected installation. PollLinkEvents may call it
// several times in a row to catch up; each call reads the status of the moment, not that of the
// missed second.
void MainWindow::RefreshSecond() {
    const int i = ctx_.selectedInstallation.load();
    if (i < 0 || i >= kInstallations)
        return;
    const auto values = DisplayValues::ShowAll(ctx_.Record(i).status.Load());
    const int colourOffsets[3] = {LastStatus::kColourChamber, LastStatus::kColourCore,
                                  LastStatus::kColourHumidity};
    for (int k = 0; k < DisplayValues::kCount; ++k) {
        auto* display = displays_[static_cast<std::size_t>(k)];
        display->SetValueText(ToQString(values[static_cast<std::size_t>(k)]));
        // Only the first three displays have a stored colour. The test also keeps the index inside
        // the array of three offsets; the other displays get an invalid colour.
        display->SetBarColour(k < 3 ? FromColourRef(ctx_.lastStatus.Int(colourOffsets[k])) : QColor());
    }
    ShowLinkState();
    graph_->AddSample(i);
    systemPage_->RefreshIndicators();
}

void MainWindow::PollLinkEvents() {
    // Reading and clearing the flag is one step, done before the refresh: an event that arrives
    // during the refresh sets the flag again and is handled at the next poll.
    if (events_.overview.exchange(false, std::memory_order_acq_rel))
        RefreshOverview();
    const std::uint64_t seconds = events_.seconds.load(std::memory_order_acquire);
    if (seconds != secondsSeen_) {
        // After 8 missed seconds the refresh runs 5 times. The full count is then taken as seen,
        // so the other 3 are dropped and not made up later.
        std::uint64_t due = std::min(seconds - secondsSeen_, kMaxCatchUp);
        secondsSeen_ = seconds;
        for (std::uint64_t k = 0; k < due; ++k)
            RefreshSecond();
    }
    if (events_.indicators.exchange(false, std::memory_order_acq_rel))
        systemPage_->RefreshIndicators();
    if (events_.installationList.exchange(false, std::memory_order_acq_rel))
        systemPage_->BuildTable();
    // This flag is read without being cleared, so ThreadsEnded is called at every poll until the
    // timer stops.
    if (events_.allEnded.load(std::memory_order_acquire))
        orderlyEnd_->ThreadsEnded();
    RefreshAlarms();
}

void MainWindow::RefreshAlarms() {
    if (!alarms_)
        return;
    // One snapshot feeds both the banner and the frames, so the two agree within a refresh.
    const std::vector<Alarm> alarms = alarms_->Snapshot();
    alarmBanner_->ShowSummary(SummariseAlarms(alarms));
    // Alarms count installations from 1, the stored selection from 0.
    const std::optional<Alarm> framing = FramingAlarm(alarms, ctx_.selectedInstallation.load() + 1);
    const QColor frame = framing ? AlarmColours::Of(framing->priority) : QColor();
    const QString text = framing ? FromAlarmText(alarms_->Texts().Format(
                                       AlarmText::DisplayAlarm, alarms_->Texts().Get(TextOf(framing->kind))))
                                 : QString();
    // All the number displays carry the same frame. Without a framing alarm they receive an
    // invalid colour and an empty text, which replace those of an earlier alarm.
    for (auto* display : displays_)
        display->SetAlarm(frame, text);
}

void MainWindow::ShowAlarms() {
    ShowSheet(4);
    // The program editor may have kept its sheet open; the alarm page is brought forward only if
    // the system sheet really came up.
    if (currentFamily_ == -1 && alarmPage_)
        sheets_[3]->setCurrentWidget(alarmPage_);
}

// Takes the path without the question that the button and closing the window go through.
void MainWindow::RequestOrderlyEnd() {
    orderlyEnd_->Unasked();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window is allowed to close only once the orderly end has finished; until then each
    // attempt is ignored and leads to the question.
    if (orderlyEnd_->Finished()) {
        event->accept();
        return;
    }
    // Closing the window is "ENDE": the same question and the same orderly end.
    event->ignore();
    orderlyEnd_->Ask();
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* about = menu.addAction(QStringLiteral("&About Kalvent2..."));
    // Dismissing the menu returns a null action, which matches no entry.
    if (menu.exec(event->globalPos()) == about)
        ShowAbout();
}

void MainWindow::ShowAbout() {
    // Lives on the stack for the length of the call; the layout, label and buttons are its
    // children and are deleted with it.
    QDialog box(this);
    box.setWindowTitle(QStringLiteral("About Kalvent2"));
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(QStringLiteral("Kalvent2, Version 1.0"), &box));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    ModalRunner::Exec(box);
}

}  // namespace kalvent
