/*
 * Connects a parameter page's widgets to its ParameterPageState. A click, a button or a new
 * combobox entry takes one path: the text of an open edit box is handed to the state, the event
 * follows, a box whose edit has ended is removed, and Mirror copies the result to the widgets. Two
 * timers bring in link answers and overdue transfers and also end in Mirror. The lists are
 * rewritten only when the state's revision numbers differ from those last seen, so a change that
 * does not advance its revision stays invisible.
 */
#include "parameters/gui/ParameterPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "gui/QtText.h"
#include "parameters/ParameterPageState.h"
#include "parameters/gui/PageLists.h"
#include "texts/ButtonTexts.h"
#include "texts/MainTexts.h"
#include "texts/SystemTexts.h"

namespace kalvent {

namespace {

constexpr std::array<int, ParameterPageState::kColumns> kColumnWidths{0, 40, 350, 100, 100, 100};
// A column without a title: nullopt.
using Title = std::optional<SystemText>;
// Column 0 is hidden and has no title but keeps its place, so the widget's columns carry the same
// indices as the state's; MirrorRows therefore starts at column 1.
constexpr std::array<Title, ParameterPageState::kColumns> kColumnTitles{
    std::nullopt,      SystemText::Number, SystemText::InstallationParameters,
    SystemText::Range, SystemText::Value,  SystemText::NewValue};
constexpr std::array<int, 5> kInputWidths{0, 20, 85, 50, 50};
constexpr std::array<Title, 5> kInputTitles{std::nullopt, SystemText::Number, SystemText::AnalogChannels,
                                            SystemText::AnalogRaw, SystemText::AnalogActual};

// Apply is not in this row; BuildControls places it, since its height depends on the parameter
// set. An x of 147 becomes 220 pixels through Dx.
constexpr std::array<ButtonPlace, 5> kButtonRow{{{ParameterButton::Initialise, ButtonText::Initialise, 15},
                                                 {ParameterButton::Load, ButtonText::Load, 147},
                                                 {ParameterButton::Save, ButtonText::Save, 228},
                                                 {ParameterButton::Send, ButtonText::Send, 360},
                                                 {ParameterButton::Fetch, ButtonText::Fetch, 437}}};

QStringList TitleRow(const TextStore& t, std::span<const Title> entries) {
    QStringList titles;
    for (const Title& entry : entries)
        titles << (entry ? Tx(t, *entry) : QString());
    return titles;
}

}  // namespace

// page_ receives store_, defs_ and the editor's state, which are declared before it in the class
// and so are destroyed after it.
ParameterPage::ParameterPage(Context& ctx, GuiLinkEvents& events, ModelFamily model, ParameterSet set,
                             QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      events_(events),
      set_(set),
      defs_(ctx.texts),
      store_(ctx),
      arrivals_(events, set) {
    page_ = std::make_unique<ParameterPageState>(ctx, store_, defs_, edit_.State(), model, set);
    // Read before Refill, so a round that finishes during the fill still differs from this count
    // at the next TakeMarks and refreshes the inputs.
    inputRoundsSeen_ = events_.calibrationRounds.load(std::memory_order_acquire);
    BuildControls(set);
    Refill();

    marks_ = std::make_unique<MarkTimer>(*this, kMarkMillis, [this] { TakeMarks(); });
    transfers_.setInterval(kTransferCheckMillis);
    connect(&transfers_, &QTimer::timeout, this, &ParameterPage::CheckTransfer);
}

// Defined here, where ParameterPageState is a complete type, because unique_ptr needs that to
// delete it.
ParameterPage::~ParameterPage() = default;

void ParameterPage::BuildControls(ParameterSet set) {
    const TextStore& t = ctx_.texts;
    setMinimumSize(Dx(658), Dy(275));
    list_ = MakePageList(this, kColumnWidths, TitleRow(t, kColumnTitles), ParameterPageState::kValueColumn);
    list_->setGeometry(Dx(15), Dy(9), Dx(480), Dy(238));
    list_->setAccessibleName(Tx(t, SystemText::InstallationParameters));
    connect(list_, &QTableWidget::cellClicked, this, &ParameterPage::Clicked);
    connect(list_, &QTableWidget::cellDoubleClicked, this, &ParameterPage::DoubleClicked);
    // Row -1 stands for a click beside the cells; the Return key in the edit box uses the same
    // call.
    OnEmptyClick(list_, [this] { Clicked(-1, 0); });

    // inputs_ stays null for other sets, and TakeMarks and MirrorInputs test for that.
    if (set == ParameterSet::Calibration) {
        inputs_ = MakePageList(this, kInputWidths, TitleRow(t, kInputTitles), 3);
        inputs_->setGeometry(Dx(499), Dy(9), Dx(142), Dy(169));
        inputs_->setAccessibleName(Tx(t, SystemText::AnalogChannels));
    }
    installations_ = new QComboBox(this);
    installations_->setGeometry(Dx(499), Dy(188), Dx(142), Dy(14));
    installations_->setAccessibleName(Tx(t, MainText::Installation));
    connect(installations_, &QComboBox::currentIndexChanged, this, [this](int entry) {
        TellBoxText();
        page_->SelectEntry(entry);
        DropStaleBox();
        Mirror();
    });

    for (const auto& place : kButtonRow) {
        auto* button = new QPushButton(Tx(t, place.caption), this);
        button->setGeometry(Dx(place.x), Dy(253), Dx(58), Dy(14));
        buttons_[static_cast<std::size_t>(place.button)] = button;
    }
    auto* apply = new QPushButton(Tx(t, ButtonText::Apply), this);
    apply->setGeometry(Dx(499), Dy(set == ParameterSet::Calibration ? 214 : 212), Dx(58), Dy(14));
    buttons_[static_cast<std::size_t>(ParameterButton::Apply)] = apply;
    // Slots are numbered by the enum's values, so the five row buttons and Apply must together
    // fill all six before this loop connects them.
    for (std::size_t b = 0; b < buttons_.size(); ++b) {
        const auto button = static_cast<ParameterButton>(b);
        connect(buttons_[b], &QPushButton::clicked, this, [this, button] { Pressed(button); });
    }

    status_ = new QLabel(this);
    status_->setGeometry(Dx(499), Dy(232), Dx(150), Dy(14));
    status_->setWordWrap(true);
}

// Needs the widgets, so the constructor calls it after BuildControls. The combobox is filled only
// here, and ShowEntries reports no change, so filling it does not call SelectEntry.
void ParameterPage::Refill() {
    TellBoxText();
    page_->Refill();
    DropStaleBox();
    MirrorInstallations();
    Mirror();
}

// Counters are compared, not single answers: if an installation's count goes from 3 to 5 between
// two ticks, SetArrived runs once for it.
void ParameterPage::TakeMarks() {
    arrivals_.Take([this](int i) { page_->SetArrived(i, set_); });
    if (inputs_) {
        const std::uint64_t rounds = events_.calibrationRounds.load(std::memory_order_acquire);
        if (rounds != inputRoundsSeen_) {
            inputRoundsSeen_ = rounds;
            page_->RefreshInputs();
        }
    }
    Mirror();
}

void ParameterPage::CheckTransfer() {
    // A hidden page takes no marks; an answer that came meanwhile is no missing answer.
    arrivals_.Take([this](int i) { page_->SetArrived(i, set_); });
    // Calibration rounds are left alone here; inputRoundsSeen_ keeps its value, so TakeMarks still
    // notices them.
    page_->CheckTransfer();
    Mirror();
}

void ParameterPage::TellBoxText() {
    if (QLineEdit* box = edit_.Box())
        page_->BoxTextChanged(ToU16(box->text()));
}

void ParameterPage::DropStaleBox() {
    // The page's rules end an edit through the editor's state; the box then only has to go.
    if (!edit_.State().BoxOpen())
        edit_.EndEdit();
}

void ParameterPage::Clicked(int row, int column) {
    TellBoxText();
    page_->Click(row, column);
    DropStaleBox();
    Mirror();
}

void ParameterPage::DoubleClicked(int row, int column) {
    TellBoxText();
    const bool opens = page_->DoubleClick(row, column);
    DropStaleBox();
    Mirror();
    if (!opens)
        return;
    // The box is shown after Mirror, so the index comes from a list that already has the state's
    // current rows.
    edit_.ShowBox(list_, list_->model()->index(row, column), this);
    // Return ends the entry as a click beside the box does: typing a value and pressing Return
    // is what an operator tries first.
    if (QLineEdit* box = edit_.Box())
        connect(box, &QLineEdit::returnPressed, this, [this] { Clicked(-1, 0); });
}

void ParameterPage::Pressed(ParameterButton button) {
    TellBoxText();
    page_->Press(button);
    DropStaleBox();
    Mirror();
}

void ParameterPage::Mirror() {
    // The overdue check runs only while an answer is awaited, so that the idle pages of the three
    // model sheets cost the user-interface thread no wake-ups.
    if (page_->TransferAwaited() != transfers_.isActive()) {
        // The timer is touched only when its state must change. TakeMarks comes here every 100 ms,
        // and a start on each visit would restart the 1000 ms interval before it could run out.
        if (transfers_.isActive())
            transfers_.stop();
        else
            transfers_.start();
    }
    MirrorRows();
    MirrorInputs();
}

void ParameterPage::MirrorInstallations() {
    ShowEntries(installations_, page_->InstallationEntries(), page_->SelectedEntry());
}

void ParameterPage::MirrorRows() {
    if (rowsSeen_ == page_->rowsRevision)
        return;
    rowsSeen_ = page_->rowsRevision;
    list_->setRowCount(page_->RowCount());
    for (int r = 0; r < page_->RowCount(); ++r) {
        for (int c = 1; c < ParameterPageState::kColumns; ++c)
            SetCell(list_, r, c, ToQString(page_->CellText(r, c)));
    }
    // Sits behind the row revision too, so a new status text shows only if rowsRevision has
    // changed.
    status_->setText(ToQString(page_->StatusText()));
}

void ParameterPage::MirrorInputs() {
    if (!inputs_ || inputsSeen_ == page_->inputsRevision)
        return;
    inputsSeen_ = page_->inputsRevision;
    const auto& rows = page_->Inputs();
    inputs_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int r = static_cast<int>(k);
        SetCell(inputs_, r, 1, QString::number(r + 1));
        SetCell(inputs_, r, 2, ToQString(rows[k].name));
        SetCell(inputs_, r, 3, ToQString(rows[k].adc));
        SetCell(inputs_, r, 4, ToQString(rows[k].actual));
    }
}

}  // namespace kalvent
