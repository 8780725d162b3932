// The journal records the desktop's pages leave through their rules: who changed what, from
// which value to which.
#include <gtest/gtest.h>

#include "core/ProgramFolders.h"
#include "core/TextCodec.h"
#include "parameters/ParameterPageState.h"
#include "parameters/RelayPageState.h"
#include "plant/JournalOperator.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "platform/Utf8Path.h"
#include "programs/ProgramPageState.h"
#include "support/JournalRecords.h"
#include "support/ParameterPlant.h"
#include "system/SystemPageState.h"
#include "texts/InstallationTexts.h"

namespace kalvent {
namespace {

using test::Detail;
using test::ParameterPlant;
using test::RecordsOf;

// Cell texts are padded with blanks for display while the journal holds them without, so both have
// to be brought to one form. A text of blanks only becomes empty: the first erase removes
// everything, and in the second npos + 1 wraps to 0.
std::string Trim(const std::u16string& text) {
    std::string s = ToUtf8(text);
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A parameter plant with a running journal. The folders are made first because the journal keeps
// files in them, its key among others.
struct Plant : ParameterPlant {
    CellEdit edit;
    Plant() {
        CreateFolderTree(ctx().paths);
        StartJournal(ctx());
    }
    ParameterPageState Page(ParameterSet set) {
        ParameterPageState page(ctx(), store, defs, edit, ModelFamily::Toka4700, set);
        // The cells have to be filled before a test reads the old value from them.
        page.Refill();
        return page;
    }
};

TEST(DesktopRecords, ParameterTakenOverNamesRowAndOldAndNewValue) {
    Plant p;
    auto page = p.Page(ParameterSet::Calibration);
    const std::string old = Trim(page.CellText(0, ParameterPageState::kValueColumn));
    ASSERT_TRUE(page.DoubleClick(0, ParameterPageState::kEntryColumn));
    page.BoxTextChanged(u"1.5");
    // Row -1 is no parameter row; the click there leaves the edit box before Apply is pressed.
    page.Click(-1, 0);
    page.Press(ParameterButton::Apply);
    const std::string now = Trim(page.CellText(0, ParameterPageState::kValueColumn));
    // If the row already held 1.5, no change would be recorded and the checks below would have
    // nothing to look at.
    ASSERT_NE(old, now);

    const auto changes = RecordsOf(p.ctx(), "parameter change");
    ASSERT_EQ(changes.size(), 1u);
    const JournalEntry& e = changes[0];
    // The journal counts from 1 as the operator does: store index 0 is installation 1, and row 0
    // is row "1".
    EXPECT_EQ(e.installation, 1);
    EXPECT_EQ(e.level, "3");
    EXPECT_EQ(Detail(e, "set"), "calib");
    EXPECT_EQ(Detail(e, "row"), "1");
    EXPECT_EQ(Detail(e, "name"), Trim(page.CellText(0, 2)));
    EXPECT_EQ(Detail(e, "old"), old);
    EXPECT_EQ(Detail(e, "new"), now);
    EXPECT_EQ(Detail(e, "by"), "taken over");
    // Taking over leaves two kinds of record: one for each changed row, and one for the action
    // with the number of changes.
    const auto action = RecordsOf(p.ctx(), "parameters taken over");
    ASSERT_EQ(action.size(), 1u);
    EXPECT_EQ(Detail(action[0], "changes"), "1");
}

TEST(DesktopRecords, ValuesReadFromTheControllerAreChangesToo) {
    Plant p;
    auto page = p.Page(ParameterSet::Calibration);
    // Read before the store changes, since the cell shows the new value afterwards.
    const std::string old = Trim(page.CellText(2, ParameterPageState::kValueColumn));
    page.Press(ParameterButton::Fetch);
    // The controller's answer lands in the store, then the page hears of it.
    auto block = p.store.Calibration(0);
    // The sum is an int, so it is cast back to the 16-bit type of the block. Only index 2 changes,
    // which the journal calls row 3.
    block[2] = static_cast<std::int16_t>(block[2] + 25);
    p.store.SetCalibration(0, block);
    // The store has to be written before this call: the page finds the changes by comparing what
    // it had with what the store holds now.
    page.SetArrived(0, ParameterSet::Calibration);

    const auto reads = RecordsOf(p.ctx(), "parameters read");
    // One read leaves two action records, the first when it is requested and the second when the
    // values have arrived.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(Detail(reads[0], "outcome"), "requested");
    EXPECT_EQ(Detail(reads[1], "outcome"), "complete");
    EXPECT_EQ(Detail(reads[1], "changes"), "1");
    const auto changes = RecordsOf(p.ctx(), "parameter change");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Detail(changes[0], "row"), "3");
    EXPECT_EQ(Detail(changes[0], "old"), old);
    EXPECT_EQ(Detail(changes[0], "new"), Trim(page.CellText(2, ParameterPageState::kValueColumn)));
    EXPECT_EQ(Detail(changes[0], "by"), "read");
}

TEST(DesktopRecords, TransferWithoutAnswerIsRecordedOnce) {
    Plant p;
    auto page = p.Page(ParameterSet::Installation);
    page.Press(ParameterButton::Send);
    // The test's clock is moved by hand, so no real waiting is needed. Exactly kAnswerMillis
    // already counts as too long.
    p.t.clock.steady += TransferWatch::kAnswerMillis;
    page.CheckTransfer();
    // The second check must stay silent, because the first one ended the watch on this transfer.
    page.CheckTransfer();
    const auto sent = RecordsOf(p.ctx(), "parameters sent");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Detail(sent[0], "outcome"), "requested");
    EXPECT_EQ(Detail(sent[1], "outcome"), "no answer");
    EXPECT_EQ(sent[1].installation, 1);
}

TEST(DesktopRecords, RelayToggleRecordsTheCellEachWay) {
    Plant p;
    RelayPageState page(p.ctx(), p.store, p.defs, ModelFamily::Toka4700);
    page.Refill();
    const std::string before = ToUtf8(page.MatrixText(33, 7));
    for (int k = 0; k < 2; ++k) {
        page.Click(33, 7);
        page.DoubleClick(33, 7);
    }
    const auto toggles = RecordsOf(p.ctx(), "relay toggled");
    ASSERT_EQ(toggles.size(), 2u);
    // A cell shows either "X" or "-", so the text after one toggle follows from the text before
    // it.
    const std::string other = before == "X" ? "-" : "X";
    EXPECT_EQ(Detail(toggles[0], "row"), "34");
    EXPECT_EQ(Detail(toggles[0], "name"), ToUtf8(page.MatrixText(33, 1)));
    // Columns 0 and 1 come before the functions, so column 7 is function 6.
    EXPECT_EQ(Detail(toggles[0], "function"), "6");
    EXPECT_EQ(Detail(toggles[0], "old"), before);
    EXPECT_EQ(Detail(toggles[0], "new"), other);
    // The second toggle undoes the first, so its old and new values are those of the first
    // swapped.
    EXPECT_EQ(Detail(toggles[1], "old"), other);
    EXPECT_EQ(Detail(toggles[1], "new"), before);
    EXPECT_EQ(toggles[1].installation, 1);
}

TEST(DesktopRecords, RelayTableInitialisedRecordsEveryCellItChanged) {
    Plant p;
    RelayPageState page(p.ctx(), p.store, p.defs, ModelFamily::Toka4700);
    page.Refill();
    // Brings the table to a known state first. How many cells this changes depends on the starting
    // table, so that number is not checked.
    page.Press(ParameterButton::Initialise);
    const std::u16string reset = page.MatrixText(0, 2);
    // From the initialised table, one cell toggled and initialised again: exactly that cell.
    page.Click(0, 2);
    page.DoubleClick(0, 2);
    page.Press(ParameterButton::Initialise);
    const auto toggles = RecordsOf(p.ctx(), "relay toggled");
    ASSERT_FALSE(toggles.empty());
    // The list also holds the records of the first initialising and of the double click, so only
    // the last one belongs to the second initialising.
    EXPECT_EQ(Detail(toggles.back(), "by"), "initialised");
    EXPECT_EQ(Detail(toggles.back(), "row"), "1");
    EXPECT_EQ(Detail(toggles.back(), "new"), ToUtf8(reset));
    const auto actions = RecordsOf(p.ctx(), "parameters initialised");
    ASSERT_EQ(actions.size(), 2u);
    // One cell differed from the initial table, so one change is counted, although the whole table
    // was written.
    EXPECT_EQ(Detail(actions[1], "changes"), "1");
    EXPECT_EQ(Detail(actions[1], "set"), "relay");
}

TEST(DesktopRecords, InstallationTypeAndHeaderTextChangesCarryOldAndNew) {
    Plant p;
    Context& ctx = p.ctx();
    // Index 3 is installation 4 in the journal. The type is set and then taken back, so the second
    // record must mirror the first.
    SetInstallationType(ctx, 3, 5);
    SetInstallationType(ctx, 3, kNotConfiguredChoice);
    ctx.linkControl.userLevel = 3;
    SetProtocolHeaderText(ctx, u"Räucherei Nord");
    SetProtocolHeaderText(ctx, u"Räucherei Nord");  // unchanged: no record
    const auto types = RecordsOf(ctx, "installation type");
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].installation, 4);
    // The records carry the type's name from the installation texts, not its number.
    EXPECT_EQ(Detail(types[0], "old"), ToUtf8(ctx.texts.Get(InstallationText::NotConfigured)));
    EXPECT_EQ(Detail(types[0], "new"), ToUtf8(ctx.texts.Get(InstallationTypeText(5))));
    EXPECT_EQ(Detail(types[1], "old"), Detail(types[0], "new"));
    EXPECT_EQ(Detail(types[1], "new"), Detail(types[0], "old"));
    const auto header = RecordsOf(ctx, "header text");
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(Detail(header[0], "new"), "Räucherei Nord");
}

TEST(DesktopRecords, ProgramFileInitialisedThenSavedNamesTheFile) {
    // The program page needs no parameter store, so the plain test context is enough here.
    test::TestContext tc;
    Context& ctx = *tc.ctx;
    CreateFolderTree(ctx.paths);
    StartJournal(ctx);
    ctx.linkControl.userLevel = 3;
    ProgramDesk desk{tc.Programs()};
    ProgramPageState page(ctx, desk, ModelFamily::Toka4700);
    page.Initialise();
    // The scripted operator answers yes from here on, so this has to come before a step that asks
    // for confirmation.
    tc.op.SetAnswer(true);
    page.InitialiseFile();
    page.TypeFileName(u"NEU");
    page.Save();
    // The name is typed without an extension; the page adds ".PRG" and uses the folder of its
    // model.
    const auto path = ProgramFolder(ctx.paths, ModelFamily::Toka4700) / "NEU.PRG";
    // Makes sure that the outcome "saved" checked below stands for a file that is really there.
    ASSERT_TRUE(std::filesystem::exists(path));

    const auto initialised = RecordsOf(ctx, "program file initialised");
    ASSERT_EQ(initialised.size(), 1u);
    EXPECT_EQ(initialised[0].level, "3");
    const auto saved = RecordsOf(ctx, "program saved");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(Detail(saved[0], "file"), PathToUtf8(path));
    EXPECT_EQ(Detail(saved[0], "outcome"), "saved");
}

TEST(DesktopRecords, ErrorsShownToTheOperatorAreRecordedAndStillShown) {
    Plant p;
    // Wraps the test's operator: messages are passed on to it, and errors are also written to the
    // journal once a context is attached.
    JournalOperator op(p.t.op);
    op.ShowMessage(u"Fehler", u"before the plant is attached", MessageIcon::Error);
    op.Attach(p.ctx());
    op.ShowMessage(u"Fehler", u"Datei C:\\Kalvent\\CFG\\x.dat kann nicht geschrieben werden",
                   MessageIcon::Error);
    op.ShowMessage(u"Hinweis", u"nur eine Information", MessageIcon::Information);
    // All three messages reach the operator, but only the second is recorded: the first came
    // before Attach, when there was no journal to write to, and the third is not an error.
    EXPECT_EQ(p.t.op.Messages().size(), 3u);
    const auto errors = RecordsOf(p.ctx(), "error shown");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Detail(errors[0], "caption"), "Fehler");
    EXPECT_EQ(Detail(errors[0], "text"), "Datei C:\\Kalvent\\CFG\\x.dat kann nicht geschrieben werden");
}

}  // namespace
}  // namespace kalvent
