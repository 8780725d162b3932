/*
 * Shows the input and output lists of the chosen installation in tables and keeps them current.
 * IoPageState holds the texts and marks changes in two revisions; Mirror compares these with the
 * ones last drawn and does nothing when both are the same. Updates come from the combo box, from
 * Refill and from the timer, whose TakeMarks compares the link's round counter with roundsSeen_.
 */
#include "parameters/gui/IoPage.h"

#include <QComboBox>
#include <QRect>
#include <QTableWidget>
#include <array>

#include "gui/QtText.h"
#include "parameters/IoPageState.h"
#include "parameters/gui/PageLists.h"
#include "texts/MainTexts.h"
#include "texts/SystemTexts.h"

namespace kalvent {

namespace {

// Width 0 makes MakePageList hide the first column, which leaves number, name and state visible.
constexpr std::array<int, 4> kWidths{0, 30, 350, 60};
constexpr int kStateColumn = 3;

// Where the lists go, in dialog units and page order.
constexpr std::array<QRect, 3> kLargePlaces{QRect(15, 9, 311, 239), QRect(330, 9, 311, 122),
                                            QRect(330, 134, 311, 113)};
constexpr std::array<QRect, 2> kSmallPlaces{QRect(15, 9, 311, 239), QRect(330, 9, 311, 114)};

QRect Pixels(const QRect& units) {
    return {Dx(units.x()), Dy(units.y()), Dx(units.width()), Dy(units.height())};
}

}  // namespace

// The round counter is read before the first Refill, so a round that ends in between still counts
// as new at the next tick.
IoPage::IoPage(Context& ctx, GuiLinkEvents& events, ModelFamily model, QWidget* parent)
    : QWidget(parent),
      events_(events),
      defs_(ctx.texts),
      page_(std::make_unique<IoPageState>(ctx, defs_, model)),
      roundsSeen_(events.inputOutputRounds.load(std::memory_order_acquire)) {
    const TextStore& t = ctx.texts;
    setMinimumSize(Dx(658), Dy(275));
    const bool small = model == ModelFamily::Toka2700;
    const auto& shown = page_->Lists();
    for (std::size_t k = 0; k < shown.size(); ++k) {
        auto* list = MakePageList(
            this, kWidths,
            {QString(), Tx(t, SystemText::Number), ToQString(shown[k].title), Tx(t, SystemText::State)},
            kStateColumn);
        list->setGeometry(Pixels(small ? kSmallPlaces.at(k) : kLargePlaces.at(k)));
        list->setAccessibleName(ToQString(shown[k].title));
        lists_.push_back(list);
    }
    installations_ = new QComboBox(this);
    installations_->setGeometry(Dx(499), Dy(253), Dx(142), Dy(14));
    installations_->setAccessibleName(Tx(t, MainText::Installation));
    connect(installations_, &QComboBox::currentIndexChanged, this, [this](int entry) {
        page_->SelectEntry(entry);
        Mirror();
    });
    Refill();

    // Built last, when the lists that TakeMarks writes to exist. The timer is a child of the page
    // and also owned by marks_; the member is destroyed before QWidget deletes its children, so it
    // is deleted once.
    marks_ = std::make_unique<MarkTimer>(*this, kMarkMillis, [this] { TakeMarks(); });
}

// Defined here, where IoPageState is complete, as unique_ptr needs to delete it.
IoPage::~IoPage() = default;

void IoPage::Refill() {
    page_->Refill();
    ShowEntries(installations_, page_->InstallationEntries(), page_->SelectedEntry());
    Mirror();
}

void IoPage::TakeMarks() {
    const std::uint64_t rounds = events_.inputOutputRounds.load(std::memory_order_acquire);
    if (rounds == roundsSeen_)
        return;
    // Storing the value compared above, not a fresh read, leaves a round that ends during the
    // refresh for the next tick.
    roundsSeen_ = rounds;
    page_->RefreshStates();
    Mirror();
}

void IoPage::Mirror() {
    const bool rebuilt = listsSeen_ != page_->listsRevision;
    if (!rebuilt && statesSeen_ == page_->statesRevision)
        return;
    listsSeen_ = page_->listsRevision;
    statesSeen_ = page_->statesRevision;
    const auto& shown = page_->Lists();
    for (std::size_t k = 0; k < shown.size() && k < lists_.size(); ++k) {
        QTableWidget* list = lists_[k];
        const IoList& rows = shown[k];
        if (rebuilt) {
            list->setRowCount(static_cast<int>(rows.names.size()));
            for (std::size_t r = 0; r < rows.names.size(); ++r) {
                SetCell(list, static_cast<int>(r), 1, QString::number(r + 1));
                SetCell(list, static_cast<int>(r), 2, ToQString(rows.names[r]));
            }
        }
        // States are written after a rebuild too, because new rows have no state cells yet.
        for (std::size_t r = 0; r < rows.states.size(); ++r)
            SetCell(list, static_cast<int>(r), kStateColumn, ToQString(rows.states[r]));
    }
}

}  // namespace kalvent
