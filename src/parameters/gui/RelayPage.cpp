/*
 * Wires the relay matrix, its legend, the installation combobox and the buttons to a
 * RelayPageState. Each signal handler passes its event to the state and then calls Mirror, which
 * starts or stops the transfer timer and rewrites a list only if its revision differs from the one
 * last seen. There is no edit box, so no text has to be handed over before an event. Link answers
 * come in through TakeMarks while the mark timer runs, and through CheckTransfer while a transfer
 * is awaited.
 */
#include "parameters/gui/RelayPage.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "gui/QtText.h"
#include "parameters/RelayPageState.h"
#include "texts/ButtonTexts.h"
#include "texts/MainTexts.h"
#include "texts/SystemTexts.h"

namespace kalvent {

namespace {

constexpr int kNameWidth = 210;
constexpr int kFunctionWidth = 30;
constexpr std::array<int, 3> kLegendWidths{0, 30, 150};

constexpr std::array<ButtonPlace, RelayPage::kButtons> kButtonRow{
    {{ParameterButton::Initialise, ButtonText::Initialise, 15},
     {ParameterButton::Load, ButtonText::Load, 147},
     {ParameterButton::Save, ButtonText::Save, 225},
     {ParameterButton::Send, ButtonText::Send, 360},
     {ParameterButton::Fetch, ButtonText::Fetch, 437}}};

}  // namespace

// page_ can be built in the initialiser list because defs_ and store_ are declared before it and
// already exist.
RelayPage::RelayPage(Context& ctx, GuiLinkEvents& events, ModelFamily model, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      defs_(ctx.texts),
      store_(ctx),
      page_(std::make_unique<RelayPageState>(ctx, store_, defs_, model)),
      arrivals_(events, ParameterSet::Relay) {
    BuildControls();
    Refill();
    marks_ = std::make_unique<MarkTimer>(*this, kMarkMillis, [this] { TakeMarks(); });
    transfers_.setInterval(kTransferCheckMillis);
    connect(&transfers_, &QTimer::timeout, this, &RelayPage::CheckTransfer);
}

RelayPage::~RelayPage() = default;

void RelayPage::BuildControls() {
    const TextStore& t = ctx_.texts;
    setMinimumSize(Dx(658), Dy(275));

    // Extends the hidden column and the name column by one narrow column per function: with a
    // first function column of 2 and, say, 4 functions this gives 0, 210, 30, 30, 30, 30. The
    // list's columns are set up only here, while MirrorMatrix asks Functions() again, so the page
    // relies on that number staying the same.
    std::vector<int> widths{0, kNameWidth};
    widths.resize(static_cast<std::size_t>(RelayPageState::kFirstFunctionColumn + page_->Functions()),
                  kFunctionWidth);
    QStringList titles;
    for (const auto& title : page_->HeaderTexts())
        titles << ToQString(title);
    matrix_ = MakePageList(this, widths, titles, RelayPageState::kFirstFunctionColumn);
    matrix_->setGeometry(Dx(15), Dy(9), Dx(480), Dy(238));
    matrix_->setAccessibleName(Tx(t, SystemText::RelayTable));
    connect(matrix_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        page_->Click(row, column);
        Mirror();
    });
    // Qt reports the first click of a double click as cellClicked, so Click has already run for
    // this cell.
    connect(matrix_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        page_->DoubleClick(row, column);
        Mirror();
    });
    OnEmptyClick(matrix_, [this] {
        page_->Click(-1, 0);
        Mirror();
    });

    // A rightFrom of 3 lies past the last column, so no legend column is right-aligned.
    legend_ = MakePageList(this, kLegendWidths,
                           {QString(), Tx(t, SystemText::Number), Tx(t, SystemText::Function)}, 3);
    legend_->setGeometry(Dx(499), Dy(9), Dx(142), Dy(169));
    legend_->setAccessibleName(Tx(t, SystemText::Function));

    installations_ = new QComboBox(this);
    installations_->setGeometry(Dx(499), Dy(188), Dx(142), Dy(14));
    installations_->setAccessibleName(Tx(t, MainText::Installation));
    connect(installations_, &QComboBox::currentIndexChanged, this, [this](int entry) {
        page_->SelectEntry(entry);
        Mirror();
    });

    for (const auto& place : kButtonRow) {
        auto* button = new QPushButton(Tx(t, place.caption), this);
        button->setGeometry(Dx(place.x), Dy(253), Dx(58), Dy(14));
        buttons_[static_cast<std::size_t>(place.button)] = button;
        // The button value is copied into the lambda, which outlives the loop variable.
        connect(button, &QPushButton::clicked, this, [this, b = place.button] {
            page_->Press(b);
            Mirror();
        });
    }
    status_ = new QLabel(this);
    status_->setGeometry(Dx(499), Dy(212), Dx(150), Dy(28));
    status_->setWordWrap(true);
}

void RelayPage::Refill() {
    page_->Refill();
    ShowEntries(installations_, page_->InstallationEntries(), page_->SelectedEntry());
    Mirror();
}

void RelayPage::TakeMarks() {
    arrivals_.Take([this](int i) { page_->SetArrived(i, ParameterSet::Relay); });
    Mirror();
}

void RelayPage::CheckTransfer() {
    // A hidden page takes no marks; an answer that came meanwhile is no missing answer.
    arrivals_.Take([this](int i) { page_->SetArrived(i, ParameterSet::Relay); });
    page_->CheckTransfer();
    Mirror();
}

void RelayPage::Mirror() {
    // The overdue check runs only while an answer is awaited, so that the idle pages of the three
    // model sheets cost the user-interface thread no wake-ups.
    if (page_->TransferAwaited() != transfers_.isActive()) {
        // Starts only from rest: TakeMarks calls Mirror every 100 ms, and restarting each time
        // would keep the 1000 ms interval from ever ending.
        if (transfers_.isActive())
            transfers_.stop();
        else
            transfers_.start();
    }
    MirrorMatrix();
    MirrorLegend();
}

void RelayPage::MirrorMatrix() {
    if (matrixSeen_ == page_->matrixRevision)
        return;
    matrixSeen_ = page_->matrixRevision;
    const int columns = RelayPageState::kFirstFunctionColumn + page_->Functions();
    matrix_->setRowCount(page_->Relays());
    for (int r = 0; r < page_->Relays(); ++r) {
        for (int c = 1; c < columns; ++c) {
            SetCell(matrix_, r, c, ToQString(page_->MatrixText(r, c)));
            // The colour is asked for by column alone, so a function's cells share one background
            // in every relay row.
            SetCellBackground(matrix_, r, c, RgbColour(page_->CellBackground(c)));
        }
    }
    // The status line shares the matrix revision; a new text appears only when that number
    // changes.
    status_->setText(ToQString(page_->StatusText()));
}

void RelayPage::MirrorLegend() {
    if (legendSeen_ == page_->legendRevision)
        return;
    legendSeen_ = page_->legendRevision;
    legend_->setRowCount(page_->Functions());
    // Function f sits in row f and shows the number f + 1, so row 0 reads 1. Both visible cells
    // take the row's colour.
    for (int f = 0; f < page_->Functions(); ++f) {
        SetCell(legend_, f, 1, QString::number(f + 1));
        SetCell(legend_, f, 2, ToQString(page_->LegendName(f)));
        for (int c = 1; c < 3; ++c)
            SetCellBackground(legend_, f, c, RgbColour(page_->LegendBackground(f)));
    }
}

}  // namespace kalvent
