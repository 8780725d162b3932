/*
 * Drives the relay matrix page through clicks and buttons and compares the relay table in the
 * store before and after. A double click on a matrix cell flips one bit of the installation's
 * table, while a single click in a function column highlights that column and its legend row.
 * Other tests check that the user level and the controller's operating mode can refuse an action,
 * which shows in the operator's messages and in an unchanged store. Pages are refilled before use,
 * and each works on the store of its own fixture.
 */
#include <gtest/gtest.h>

#include "parameters/RelayPageState.h"
#include "support/ParameterPlant.h"

namespace kalvent {
namespace {

using test::kModels;
using test::ParameterPlant;

// The pages write into this fixture's store, so the fixture has to outlive them.
struct RelayFixture : ParameterPlant {
    RelayPageState Page(ModelFamily model) {
        RelayPageState page(ctx(), store, defs, model);
        page.Refill();
        return page;
    }
    // A double click arrives after the single click of the same point.
    static void DoubleClick(RelayPageState& page, int row, int column) {
        page.Click(row, column);
        page.DoubleClick(row, column);
    }
};

TEST(RelayPageState, ToggleTwiceRestoresTheBit) {
    RelayFixture f;
    auto page = f.Page(ModelFamily::Toka4700);
    // A copy, so the later comparison is with the table as it was before the first toggle.
    const auto before = f.store.Relay(0);
    const std::u16string shown = page.MatrixText(33, 7);
    RelayFixture::DoubleClick(page, 33, 7);
    EXPECT_NE(page.MatrixText(33, 7), shown);
    EXPECT_NE(f.store.Relay(0), before);
    RelayFixture::DoubleClick(page, 33, 7);
    EXPECT_EQ(page.MatrixText(33, 7), shown);
    EXPECT_EQ(f.store.Relay(0), before);
}

TEST(RelayPageState, Toka2700RelayNineOfFunctionOneIsBitZeroOfTheSecondByte) {
    RelayFixture f;
    auto page = f.Page(ModelFamily::Toka2700);
    // The store is indexed by installation, not by model, so the model's installation has to be
    // looked up first.
    const int i = ParameterPlant::InstallationOf(ModelFamily::Toka2700);
    auto before = f.store.Relay(i);
    // Row 8 is the ninth relay: 8 / 8 gives byte 1 and 8 % 8 gives bit 0. Column 2 is the first
    // function.
    RelayFixture::DoubleClick(page, 8, 2);
    auto after = f.store.Relay(i);
    // Flipping the expected bit in the old copy and comparing whole tables also proves that no
    // other bit moved.
    before[1] ^= 0x01;
    EXPECT_EQ(after, before);
    EXPECT_EQ(page.MatrixText(8, 2), (after[1] & 1) ? u"X" : u"-");
}

TEST(RelayPageState, ClicksOutsideTheMatrixCellsChangeNothing) {
    for (auto model : kModels) {
        RelayFixture f;
        auto page = f.Page(model);
        const int i = page.CurrentInstallation();
        const auto before = f.store.Relay(i);
        const int lastColumn = RelayPageState::kFirstFunctionColumn + page.Functions();
        // The points lie just outside the matrix on each side: the two columns left of the
        // functions, the row after the last relay, row -1, and the column after the last function.
        for (auto [row, column] : {std::pair{3, 1}, {3, 0}, {page.Relays(), 2}, {-1, 2}, {3, lastColumn}}) {
            RelayFixture::DoubleClick(page, row, column);
        }
        EXPECT_EQ(f.store.Relay(i), before);
        page.Click(3, 1);
        // -1 stands for no highlighted column.
        EXPECT_EQ(page.HighlightedColumn(), -1);
        EXPECT_FALSE(page.HighlightOn());
    }
}

TEST(RelayPageState, ColumnClickHighlightsColumnAndLegendUntilTheInstallationChanges) {
    RelayFixture f;
    auto page = f.Page(ModelFamily::Toka4700);
    // Functions start at column 2, so column 6 is the fifth function and belongs to legend index
    // 4.
    page.Click(4, 6);  // header "5"
    EXPECT_EQ(page.HeaderTexts()[6], u"5");
    EXPECT_TRUE(page.HighlightOn());
    EXPECT_EQ(page.CellBackground(6), RelayPageState::kHighlight);
    EXPECT_EQ(page.CellBackground(5), RelayPageState::kBackground);
    EXPECT_EQ(page.LegendBackground(4), RelayPageState::kHighlight);  // legend row 5
    EXPECT_EQ(page.LegendBackground(3), RelayPageState::kBackground);
    // The argument is a position in the page's own list, not an installation index: entry 1 leads
    // to index 5 here.
    page.SelectEntry(1);  // installation 6
    EXPECT_EQ(page.CurrentInstallation(), 5);
    EXPECT_FALSE(page.HighlightOn());
    EXPECT_EQ(page.CellBackground(6), RelayPageState::kBackground);
    EXPECT_EQ(page.LegendBackground(4), RelayPageState::kBackground);
}

// Level 2 may reset the table of a Klima or Toka 2700 but nothing else on any relay page.
TEST(RelayPageState, LevelTwoMayOnlyInitialiseTheKlimaAndToka2700Tables) {
    const ParameterButton buttons[] = {ParameterButton::Initialise, ParameterButton::Load,
                                       ParameterButton::Save, ParameterButton::Send, ParameterButton::Fetch};
    for (auto model : kModels) {
        for (auto button : buttons) {
            // A new fixture for each button, so that the first message below comes from this
            // button and not from an earlier one.
            RelayFixture f;
            f.ctx().linkControl.userLevel = 2;
            auto page = f.Page(model);
            page.Press(button);
            const bool allowed = button == ParameterButton::Initialise && model != ModelFamily::Toka4700;
            auto said = f.t.op.Messages();
            // An allowed button has to say something too; otherwise the comparison below would
            // have no message to look at.
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said[0].text == "Keine Berechtigung, bitte Passwort eingeben", !allowed)
                << static_cast<int>(model) << " button " << static_cast<int>(button);
        }
        RelayFixture f;
        f.ctx().linkControl.userLevel = 2;
        auto page = f.Page(model);
        const auto before = f.store.Relay(page.CurrentInstallation());
        // Level 2 may reset some tables, but toggling a single cell is refused on all models.
        RelayFixture::DoubleClick(page, 0, 2);
        EXPECT_EQ(f.store.Relay(page.CurrentInstallation()), before);
    }
}

TEST(RelayPageState, InitialiseByLevelTwoResetsTheKlimaTable) {
    RelayFixture f;
    auto page = f.Page(ModelFamily::Toka4700Klima);
    // The cell is toggled before the level drops to 2, because level 2 could not toggle it.
    // Without this step the table might already equal the initial one, and the reset would show no
    // difference.
    RelayFixture::DoubleClick(page, 0, 2);
    const auto toggled = f.store.Relay(1);
    f.ctx().linkControl.userLevel = 2;
    page.Press(ParameterButton::Initialise);
    EXPECT_NE(f.store.Relay(1), toggled);
}

TEST(RelayPageState, ModeTwelveOrFiftyRefusesSending) {
    // The modes are hexadecimal, so the values compared are 18 and 80 in decimal.
    for (int mode : {0x12, 0x50}) {
        RelayFixture f;
        StatusRecord s;
        s.operatingMode = static_cast<std::uint8_t>(mode);
        f.SetStatus(0, s);
        auto page = f.Page(ModelFamily::Toka4700);
        page.Press(ParameterButton::Send);
        // The refusal comes before a request is placed in the installation's record, so nothing is
        // left waiting to be sent.
        EXPECT_EQ(f.ctx().Record(0).parameterRequest.load(), 0);
        ASSERT_EQ(f.t.op.Messages().size(), 1u);
        EXPECT_EQ(f.t.op.Messages()[0].text, "Parametereingabe oder Automatik aktiv!");
    }
}

}  // namespace
}  // namespace kalvent
