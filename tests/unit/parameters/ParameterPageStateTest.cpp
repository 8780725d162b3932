/*
 * Drives ParameterPageState the way an operator would, with double-clicks, typed text and button
 * presses, against a plant with real store and definitions. The fixture owns the store, the edit
 * box and the faked clock and message list, and a page works on these, so the tests look for
 * effects both in the page's cells and in the fixture. Typed text stays in the entry column until
 * Apply stores it. Send and Fetch merely set request bits in the installation's record, and the
 * page then waits for SetArrived or for the time limit seen by CheckTransfer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/ControllerProtocol.h"
#include "core/TextCodec.h"
#include "parameters/ParameterPageState.h"
#include "parameters/ParameterText.h"
#include "support/ParameterPlant.h"

namespace kalvent {
namespace {

using test::kModels;
using test::ParameterPlant;

constexpr ParameterSet kSets[] = {ParameterSet::Installation, ParameterSet::Calibration};

// The page works on this fixture's store and edit box, so the fixture has to outlive the pages it
// hands out. Pages made from one fixture share the same box.
struct PageFixture : ParameterPlant {
    CellEdit edit;

    // Refill builds the rows; a page is handed out with its list already filled.
    ParameterPageState Page(ModelFamily model, ParameterSet set) {
        ParameterPageState page(ctx(), store, defs, edit, model, set);
        page.Refill();
        return page;
    }
    // Types text into column 5 of the row and ends the entry with a click elsewhere.
    void Enter(ParameterPageState& page, int row, std::u16string text) {
        // A failed ASSERT leaves just this helper, not the calling test, which then runs on with
        // the entry untouched.
        ASSERT_TRUE(page.DoubleClick(row, ParameterPageState::kEntryColumn));
        page.BoxTextChanged(std::move(text));
        page.Click(-1, 0);
    }
    std::u16string Entry(const ParameterPageState& page, int row) {
        return page.CellText(row, ParameterPageState::kEntryColumn);
    }
};

TEST(ParameterPageState, OnlyTheEntryColumnOpensTheEditor) {
    PageFixture f;
    for (auto model : kModels) {
        for (auto set : kSets) {
            auto page = f.Page(model, set);
            for (int column = 0; column < ParameterPageState::kColumns; ++column) {
                EXPECT_EQ(page.DoubleClick(3, column), column == ParameterPageState::kEntryColumn)
                    << static_cast<int>(model) << " column " << column;
                // Closes the box that the entry column has opened, so that the next column starts
                // with no entry in progress.
                page.Click(-1, 0);
            }
            EXPECT_FALSE(page.DoubleClick(-1, 5));  // outside any row
        }
    }
}

TEST(ParameterPageState, ChecksumRowsAreNotShown) {
    PageFixture f;
    // Rows follow kModels and columns follow kSets. Each count is two less than the stored set,
    // whose last two places hold the pair: 50 bytes give 48 rows, 32 words give 30, 22 bytes give
    // 20 and 16 words give 14.
    const int rows[3][2] = {{48, 30}, {48, 30}, {20, 14}};
    for (int m = 0; m < 3; ++m) {
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(f.Page(kModels[m], kSets[s]).RowCount(), rows[m][s]);
    }
}

TEST(ParameterPageState, TypeNineTakesSubTypeSevenDefaultsAndTheNetworkAddress) {
    for (auto model : kModels) {
        // Apply changes the store, so each model starts with a new plant.
        PageFixture f;
        const int i = ParameterPlant::InstallationOf(model);
        auto page = f.Page(model, ParameterSet::Installation);
        // The checks below read the store at i, so they mean something only if the page stands on
        // that installation.
        ASSERT_EQ(page.CurrentInstallation(), i);
        f.Enter(page, 0, u"9");
        const auto defaults = ParameterDefinitions::DefaultInstallation(model, 7);
        EXPECT_EQ(f.Entry(page, 0), u"       7");
        for (int k = 1; k < page.RowCount(); ++k) {
            auto d = ParameterDefinitions::Definition(model, ParameterSet::Installation, k);
            EXPECT_EQ(f.Entry(page, k),
                      FromLatin1(FormatValue(defaults[static_cast<std::size_t>(k)], d.scaleIndex)));
        }
        // Apply stores the entries and brings the value column into line with them; the loop below
        // checks cells and stored bytes separately.
        page.Press(ParameterButton::Apply);
        const auto block = f.store.Installation(i);
        const int address = ParameterDefinitions::NetworkAddressRow(model);
        for (int k = 0; k < page.RowCount(); ++k) {
            EXPECT_EQ(page.CellText(k, 4), f.Entry(page, k));
            // The address row is the exception: the proposal there gives way to the address from
            // the table, while the other rows keep the sub-type 7 defaults.
            const int expected =
                k == address ? f.ctx().table.ControllerAddress(i) : defaults[static_cast<std::size_t>(k)];
            EXPECT_EQ(block[static_cast<std::size_t>(k)], expected) << "row " << k;
        }
        // With an address of 0 the row check could not tell a forced address from the proposed 0.
        EXPECT_NE(f.ctx().table.ControllerAddress(i), 0);
    }
}

TEST(ParameterPageState, SaveAndSendTakeTheValueColumnNotPendingEntries) {
    PageFixture f;
    auto page = f.Page(ModelFamily::Toka4700, ParameterSet::Calibration);
    const auto before = f.store.Calibration(0);
    f.Enter(page, 0, u"1.5");
    // Makes sure that the entry is really pending and differs from the value column; otherwise an
    // unchanged store would prove nothing.
    EXPECT_NE(f.Entry(page, 0), page.CellText(0, 4));
    page.Press(ParameterButton::Save);
    EXPECT_EQ(f.store.Calibration(0)[0], before[0]);
}

// Entries that are no number keep the cell's old text; everything else lands inside the span.
TEST(ParameterPageState, BadEntriesNeverLeaveTheSpan) {
    const ModelFamily model = ModelFamily::Toka4700;
    const int row = 12;
    const auto d = ParameterDefinitions::Definition(model, ParameterSet::Installation, row);
    const std::string low = FormatValue(d.min, d.scaleIndex), high = FormatValue(d.max, d.scaleIndex);
    struct Case {
        std::u16string text;
        std::string shown;  // empty: the old text stays
    };
    // Text that is no number, including inf and nan, keeps the old cell. Numbers too large for
    // their type still count as numbers: 1e999 overflows a double and 99999999999999999999 exceeds
    // 64 bits, yet both end at the upper limit.
    const Case cases[] = {{u"abc", ""},     {u"inf", ""},  {u"nan", ""},     {u"-nan", ""},
                          {u"   ", ""},     {u"", ""},     {u"1e999", high}, {u"99999999999999999999", high},
                          {u"-1e999", low}, {u"-40", low}, {u"€5", ""}};
    for (const auto& c : cases) {
        PageFixture f;
        auto block = f.store.Installation(0);
        // The midpoint lets the test tell three results apart: the old text kept, clamped to the
        // minimum, or clamped to the maximum.
        block[row] = static_cast<std::uint8_t>((d.min + d.max) / 2);  // neither end of the span
        f.store.SetInstallation(0, block);
        auto page = f.Page(model, ParameterSet::Installation);
        const std::u16string old = f.Entry(page, row);
        ASSERT_NE(ToLatin1(old), low);
        f.Enter(page, row, c.text);
        EXPECT_EQ(f.Entry(page, row), c.shown.empty() ? old : FromLatin1(c.shown)) << ToUtf8(c.text);
        // The limits must hold for the stored byte as well, not just for the text in the cell.
        page.Press(ParameterButton::Apply);
        const int stored = f.store.Value(0, ParameterSet::Installation, row);
        EXPECT_GE(stored, d.min);
        EXPECT_LE(stored, d.max);
    }
}

TEST(ParameterPageState, ModeFiftyHexRefusesSendingOnEveryPage) {
    for (auto model : kModels) {
        for (auto set : kSets) {
            PageFixture f;
            const int i = ParameterPlant::InstallationOf(model);
            // Only the operating mode is set. The status has to be in place before Send is
            // pressed, because the refusal is decided from it.
            StatusRecord s;
            s.operatingMode = mode::kAutomatic;
            f.SetStatus(i, s);
            auto page = f.Page(model, set);
            page.Press(ParameterButton::Send);
            EXPECT_EQ(f.ctx().Record(i).parameterRequest.load(), 0);
            auto said = f.t.op.Messages();
            ASSERT_EQ(said.size(), 1u);  // no question after the refusal
            EXPECT_EQ(said[0].text, "Parametereingabe oder Automatik aktiv!");
        }
    }
}

TEST(ParameterPageState, LoadOnCalibrationPageReplacesInstallationSetsOfAllInstallations) {
    PageFixture f;
    auto block0 = f.store.Installation(0);
    auto block5 = f.store.Installation(5);
    // Byte 7 serves as a marker, with a different number in each installation so that mixed-up
    // blocks would be noticed.
    block0[7] = 11;
    block5[7] = 55;
    f.store.SetInstallation(0, block0);
    f.store.SetInstallation(5, block5);
    std::filesystem::create_directories(f.ctx().paths.Cfg());
    ASSERT_TRUE(f.store.SaveFile(ParameterFile::Parameters));
    // Overwritten after saving, so 11 and 55 can come back only from the file.
    block0[7] = 99;
    block5[7] = 99;
    f.store.SetInstallation(0, block0);
    f.store.SetInstallation(5, block5);

    // The file holds the installation and calibration sets of the whole plant, so loading it from
    // a page of one set also replaces the other set, and for installations the page does not show.
    auto page = f.Page(ModelFamily::Toka4700, ParameterSet::Calibration);
    page.Press(ParameterButton::Load);
    EXPECT_EQ(f.store.Installation(0)[7], 11);
    EXPECT_EQ(f.store.Installation(5)[7], 55);
}

// An entry box still open when the list is built anew ends first: what was typed for the list
// before never lands in the list of another installation or in one initialised or loaded since.
TEST(ParameterPageState, AnOpenEntryEndsBeforeTheListIsBuiltAnew) {
    const struct {
        const char* what;
        std::function<void(ParameterPageState&)> act;
    } cases[] = {
        {"Initialisieren", [](ParameterPageState& p) { p.Press(ParameterButton::Initialise); }},
        {"Laden", [](ParameterPageState& p) { p.Press(ParameterButton::Load); }},
        {"other installation", [](ParameterPageState& p) { p.SelectEntry(1); }},
        {"refill", [](ParameterPageState& p) { p.Refill(); }},
    };
    constexpr int kRow = 3;
    for (const auto& c : cases) {
        PageFixture f;
        std::filesystem::create_directories(f.ctx().paths.Cfg());
        auto page = f.Page(ModelFamily::Toka4700, ParameterSet::Installation);
        ASSERT_TRUE(page.DoubleClick(kRow, ParameterPageState::kEntryColumn));
        // The text is typed but not yet committed, so the action below meets an open box.
        page.BoxTextChanged(u"1");
        c.act(page);
        EXPECT_FALSE(f.edit.BoxOpen()) << c.what;
        page.Click(-1, 0);  // what ends an entry still open
        // Had the typed 1 survived the rebuild, the click would have committed it into the new
        // list and the two columns would differ.
        EXPECT_EQ(f.Entry(page, kRow), page.CellText(kRow, ParameterPageState::kValueColumn)) << c.what;
    }
}

TEST(ParameterPageState, LevelTwoChangesNothingOnAnyButton) {
    const ParameterButton buttons[] = {ParameterButton::Initialise, ParameterButton::Load,
                                       ParameterButton::Save,       ParameterButton::Send,
                                       ParameterButton::Fetch,      ParameterButton::Apply};
    for (auto set : kSets) {
        for (auto button : buttons) {
            PageFixture f;
            std::filesystem::create_directories(f.ctx().paths.Cfg());
            auto page = f.Page(ModelFamily::Toka4700Klima, set);
            // Typed while the level still allows it, since level 2 refuses to open the editor.
            // Each button therefore meets a pending entry it could have stored.
            f.Enter(page, 2, u"7");
            f.ctx().linkControl.userLevel = 2;
            auto block = f.store.Installation(1);
            auto calibration = f.store.Calibration(1);
            page.Press(button);
            EXPECT_EQ(f.store.Installation(1), block);
            EXPECT_EQ(f.store.Calibration(1), calibration);
            EXPECT_EQ(f.ctx().Record(1).parameterRequest.load(), 0);
            // The directory exists, so a missing file shows that Save was refused and not that
            // writing failed.
            EXPECT_FALSE(std::filesystem::exists(f.ctx().paths.ParameterFile()));
            auto said = f.t.op.Messages();
            // One message means that the level is checked before any question is put to the
            // operator.
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].text, "Keine Berechtigung, bitte Passwort eingeben");
        }
    }
    // At level 2 the double-click itself is refused, again with one message.
    PageFixture f;
    f.ctx().linkControl.userLevel = 2;
    auto page = f.Page(ModelFamily::Toka2700, ParameterSet::Installation);
    EXPECT_FALSE(page.DoubleClick(1, ParameterPageState::kEntryColumn));
    EXPECT_EQ(f.t.op.Messages().size(), 1u);
}

TEST(ParameterPageState, DeclinedQuestionChangesNothing) {
    PageFixture f;
    // The simulated operator answers no, so neither Fetch nor Send may leave a request bit behind.
    f.t.op.SetAnswer(false);
    auto page = f.Page(ModelFamily::Toka4700, ParameterSet::Installation);
    page.Press(ParameterButton::Fetch);
    page.Press(ParameterButton::Send);
    EXPECT_EQ(f.ctx().Record(0).parameterRequest.load(), 0);
}

TEST(ParameterPageState, TransferWithoutAnswerIsReportedAndTheListKept) {
    PageFixture f;
    auto page = f.Page(ModelFamily::Toka4700, ParameterSet::Installation);
    const std::u16string before = page.CellText(5, 4);
    page.Press(ParameterButton::Fetch);
    EXPECT_NE(f.ctx().Record(0).parameterRequest.load(), 0);
    // One millisecond short of the limit nothing is reported; the next step reaches it exactly,
    // and the limit itself already counts as expired.
    f.t.clock.steady += TransferWatch::kAnswerMillis - 1;
    page.CheckTransfer();
    EXPECT_TRUE(page.StatusText().empty());
    f.t.clock.steady += 1;
    page.CheckTransfer();
    // Installations are counted from 0 in the code and from 1 in the text, so index 0 is reported
    // as 1.
    EXPECT_EQ(ToUtf8(page.StatusText()), "Anlage 1 hat nicht geantwortet");
    EXPECT_EQ(f.ctx().Record(0).parameterRequest.load(), 0);  // not sent once the controller is back
    EXPECT_EQ(page.CellText(5, 4), before);
}

TEST(ParameterPageState, AnswerRebuildsTheListFromTheStore) {
    PageFixture f;
    auto page = f.Page(ModelFamily::Toka4700, ParameterSet::Installation);
    page.Press(ParameterButton::Fetch);
    // Plays the part of the arriving answer: the store is changed first and the page told
    // afterwards, because SetArrived rebuilds the list from the store.
    auto block = f.store.Installation(0);
    block[5] = 42;
    f.store.SetInstallation(0, block);
    page.SetArrived(0, ParameterSet::Installation);
    auto d = ParameterDefinitions::Definition(ModelFamily::Toka4700, ParameterSet::Installation, 5);
    EXPECT_EQ(page.CellText(5, 4), FromLatin1(FormatValue(42, d.scaleIndex)));
    // The full waiting time passes after the answer. An empty status shows that SetArrived has
    // ended the watch.
    f.t.clock.steady += TransferWatch::kAnswerMillis;
    page.CheckTransfer();
    EXPECT_TRUE(page.StatusText().empty());
}

TEST(ParameterPageState, CalibrationInputsFollowTheStatus) {
    PageFixture f;
    StatusRecord s;
    for (int k = 0; k < 8; ++k) {
        // 60000 does not fit a signed 16-bit number, so reading the raw value as signed would show
        // a negative one. Adding k gives each channel its own number.
        s.adcRaw[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(60000 + k);
        s.analogValue[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(-1234 - k);
    }
    f.SetStatus(0, s);
    f.SetStatus(2, s);
    auto page = f.Page(ModelFamily::Toka4700, ParameterSet::Calibration);
    ASSERT_EQ(page.Inputs().size(), 8u);
    // The status is already there, but the inputs stay at zero until RefreshInputs copies it.
    EXPECT_EQ(page.Inputs()[0].adc, u"0");
    EXPECT_EQ(page.Inputs()[0].actual, u"  0.00");
    EXPECT_EQ(page.Inputs()[7].actual, u"    0.0");
    page.RefreshInputs();
    EXPECT_EQ(page.Inputs()[0].adc, u"60000");
    // Decimals depend on the channel: channel 0 shows -1234 as -12.34, while channel 4 shows -1238
    // as -123.8.
    EXPECT_EQ(page.Inputs()[0].actual, u"-12.34");
    EXPECT_EQ(page.Inputs()[4].actual, u" -123.8");
    auto small = f.Page(ModelFamily::Toka2700, ParameterSet::Calibration);
    small.RefreshInputs();
    ASSERT_EQ(small.Inputs().size(), 3u);
    // Position and channel differ on this model: the second input reads channel 2, hence 60002 and
    // not 60001.
    EXPECT_EQ(small.Inputs()[1].channel, 2);
    EXPECT_EQ(small.Inputs()[1].adc, u"60002");
    EXPECT_TRUE(f.Page(ModelFamily::Toka4700, ParameterSet::Installation).Inputs().empty());
}

}  // namespace
}  // namespace kalvent
