// The program editor page without widgets: field checks, insert/delete by model, file names,
// the shown rows per model, and save/open against real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ProgramFolders.h"
#include "core/TextCodec.h"
#include "plant/SettingsFiles.h"
#include "programs/ProgramFields.h"
#include "programs/ProgramPageState.h"
#include "support/FreshProgramFiles.h"
#include "support/TestContext.h"

using namespace kalvent;

namespace {

void WriteText(const std::filesystem::path& path, const std::string& content) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line runs.
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A plant with one installation of the model (installation 3) and a fresh program file TEST as
// the model's current file.
struct PageFixture {
    // The order of the members matters: images comes from tc, desk from images, and page is built
    // on the context and the desk.
    test::TestContext tc;
    ProgramImages& images = tc.Programs();
    ProgramDesk desk{images};
    ModelFamily family;
    ProgramPageState page;
    std::filesystem::path file;

    // The page is constructed before the body below creates the folders and the file. It therefore
    // shows nothing useful until a test calls Initialise, directly or through OpenWithSteps. A
    // type of -1 takes the first installation type of the model.
    explicit PageFixture(ModelFamily f, int type = -1) : family(f), page(*tc.ctx, desk, f) {
        Context& ctx = *tc.ctx;
        // An output stream does not create folders, so the tree must exist before the program file
        // is written.
        CreateFolderTree(ctx.paths);
        const int firstType = ProgramPageModel::Of(f).firstType;
        InstallationEntry e;
        e.installationType = static_cast<std::uint8_t>((type < 0 ? firstType : type) + 1);
        // The table counts from 0, so index 2 is installation 3. The kinds are derived afterwards,
        // once the entry is in place.
        ctx.table.SetEntry(2, DeriveEntry(e, 2));
        ctx.table.DeriveInstallationKinds();
        const bool small = f == ModelFamily::Toka2700;
        file = ProgramFolder(ctx.paths, f) / (small                        ? "TEST.PG1"
                                              : f == ModelFamily::Toka4700 ? "TEST.PRG"
                                                                           : "TEST.PRGk");
        // The small file is built for type 16 even when the installation gets another type.
        WriteText(file, small ? test::FreshSmallFile(16) : test::FreshLargeFile());
        // This path is what Initialise opens, so a test that wants another start state changes the
        // file behind it first.
        ctx.lastStatus.SetProgramFile(static_cast<int>(f), file.u16string());
    }
    Context& Ctx() { return *tc.ctx; }
    // Meant for the two large models; for Toka2700 it would return the Toka4700 image. The cast
    // gives both branches the common base type, which the conditional operator needs.
    LargeProgramImage& Large() {
        return family == ModelFamily::Toka4700Klima ? static_cast<LargeProgramImage&>(images.toka4700Klima)
                                                    : images.toka4700;
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& m : tc.op.Messages())
            texts.push_back(m.text);
        return texts;
    }
    // Steps added to program 1 in the image, then the page opened on it.
    void OpenWithSteps(int steps) {
        // The steps go into the file through the image and not through the page, so the page
        // starts with no unsaved edit.
        Large().ReadProgramFile(file);
        Large().currentProgram = 1;
        for (int s = 1; s < steps; ++s) {
            Large().currentStep = static_cast<std::uint8_t>(s);
            // The insert with s = 1 creates step 2, so step 2 holds 11, step 3 holds 12 and so on,
            // while step 1 keeps 0. Tests tell the steps apart by these values.
            Large().stepBuffer.chamberTemp = static_cast<std::uint8_t>(10 + s);  // chamber temperature
            ASSERT_FALSE(Large().InsertStep());
        }
        // Must be written before Initialise, which loads the file again.
        Large().WriteProgramFile(file);
        page.Initialise();
    }
    // Step 1 of the program shown gets the chamber temperature 50, applied: an unsaved edit.
    void EditStep1() {
        // The second argument tells a right click from a plain one; a plain click opens the row
        // for editing.
        page.SelectRow(0, false);
        ASSERT_TRUE(page.SetField(0, u"50"));
        ASSERT_TRUE(page.Apply());
    }
    // Row and column count from 0, and column 0 is the step number. There is no bounds check, so a
    // test makes sure the row exists first.
    std::string Cell(int row, int column) {
        return ToUtf8(page.Rows()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    }
};

}  // namespace

// An empty field is accepted. A sign or a blank counts as a non-digit, so "-1" is not reported as
// out of range. The long row of nines must come out as too large and not overflow into a value
// that fits.
TEST(ProgramFields, NumberFieldTable) {
    struct Case {
        const char* text;
        int max;
        FieldVerdict verdict;
    } cases[] = {
        {"", 250, FieldVerdict::Ok},           {"250", 250, FieldVerdict::Ok},
        {"12a", 250, FieldVerdict::NotDigits}, {"-1", 250, FieldVerdict::NotDigits},
        {" 5", 250, FieldVerdict::NotDigits},  {"300", 250, FieldVerdict::OutOfRange},
        {"482", 482, FieldVerdict::Ok},        {"483", 482, FieldVerdict::OutOfRange},
        {"10", 9, FieldVerdict::OutOfRange},   {"99999999999999999999999", 59, FieldVerdict::OutOfRange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNumberField(U16(c.text), c.max), c.verdict) << c.text;
}

TEST(ProgramFields, TimeCellsPadToTwoDigits) {
    EXPECT_EQ(TwoDigits(u""), u"00");
    EXPECT_EQ(TwoDigits(u"7"), u"07");
    EXPECT_EQ(TwoDigits(u"12"), u"12");
}

TEST(ProgramPageState, LetterAfterDigitsAndCelsiusRange) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.page.SelectRow(0, false);
    EXPECT_FALSE(f.page.SetField(0, u"12a"));
    // A refused field asks for the focus, so the operator lands on the control that has to be
    // corrected.
    EXPECT_EQ(f.page.TakeFocus(), PageControl::Chamber);
    EXPECT_FALSE(f.page.SetField(0, u"300"));
    EXPECT_EQ(f.Messages(), (std::vector<std::string>{"Bitte geben Sie nur Zahlen ein !",
                                                      "Geben Sie eine Zahl zwischen 0 und 250 ein !"}));
    EXPECT_EQ(f.tc.op.Messages()[0].caption, "A c h t u n g");
    // A refused field keeps the image as it was.
    EXPECT_FALSE(f.page.Apply());
    // Still the value from the file: neither "12a" nor 300 got through to the step.
    EXPECT_EQ(f.images.toka4700.stepBuffer.chamberTemp, 0);
}

TEST(ProgramPageState, FahrenheitAcceptsUpTo482And212StoresAs100) {
    PageFixture f(ModelFamily::Toka4700);
    // 1 selects Fahrenheit. It is set before Initialise so that the limit of 482 and the
    // conversion apply from the start.
    f.Ctx().temperatureUnit = 1;
    f.page.Initialise();
    f.page.SelectRow(0, false);
    EXPECT_TRUE(f.page.SetField(0, u"482"));
    EXPECT_FALSE(f.page.SetField(0, u"483"));
    EXPECT_EQ(f.Messages().back(), "Geben Sie eine Zahl zwischen 0 und 482 ein !");
    ASSERT_TRUE(f.page.SetField(0, u"212"));
    ASSERT_TRUE(f.page.Apply());
    // Loads the step again from its slot, so the 100 checked below is what was stored: (212 - 32)
    // * 5 / 9.
    f.images.toka4700.currentProgram = 1;
    f.images.toka4700.currentStep = 1;
    f.images.toka4700.LoadStep();
    EXPECT_EQ(f.images.toka4700.stepBuffer.chamberTemp, 100);
    EXPECT_EQ(f.desk.programModified, 1);
    EXPECT_TRUE(f.page.Enabled(PageControl::Save));
    // Applying closes the edit, so there is nothing left to apply, while the file still has to be
    // saved.
    EXPECT_FALSE(f.page.Enabled(PageControl::Apply));
}

TEST(ProgramPageState, HundredthStepIsRefused) {
    PageFixture f(ModelFamily::Toka4700);
    f.OpenWithSteps(99);
    ASSERT_EQ(f.page.Rows().size(), 99u);
    // A step in the middle is chosen, so the refusal depends on the count of steps and not on the
    // row.
    f.page.SelectRow(50, true);
    f.page.InsertStep();
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Maximum von 99 Programm-Schritten ist erreicht !"});
    EXPECT_EQ(f.page.Rows().size(), 99u);
    EXPECT_EQ(f.images.toka4700.StepCount(1), 99);
}

TEST(ProgramPageState, FullMemoryIsReportedBeforeAnyField) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.page.SelectRow(0, true);
    f.page.SetField(0, u"x");
    // Drops the message about the "x", so the list below shows just what InsertStep reports.
    f.tc.op.Clear();
    // Replacing the unused mark in the last order entry is enough to make the memory count as
    // full, without inserting 1925 steps.
    f.images.toka4700.orderTable[kLargeSlots - 1] = 7;  // the last slot in use: no room left
    f.page.InsertStep();
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Programm-Speicher ist voll !"});
    EXPECT_EQ(f.tc.op.Messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(f.page.Rows().size(), 1u);
}

TEST(ProgramPageState, InsertMarksTheNewRowAndStoresIt) {
    PageFixture f(ModelFamily::Toka4700);
    f.OpenWithSteps(2);
    f.page.SelectRow(0, true);
    // The value is typed in row 1 but belongs to the new step: after the insert step 2 has 77 and
    // the former step 2, with its 11, is step 3.
    ASSERT_TRUE(f.page.SetField(0, u"77"));
    f.page.InsertStep();
    ASSERT_EQ(f.page.Rows().size(), 3u);
    EXPECT_EQ(f.Cell(1, 0), "2+");
    EXPECT_EQ(f.Cell(2, 0), "3");
    // Rows count from 0, so this is the step shown as "2+". The mark lasts until another row is
    // selected.
    EXPECT_EQ(f.page.MarkedRow(), 1);
    EXPECT_EQ(f.images.toka4700.StepCount(1), 3);
    f.images.toka4700.currentStep = 2;
    f.images.toka4700.LoadStep();
    EXPECT_EQ(f.images.toka4700.stepBuffer.chamberTemp, 77);
    f.images.toka4700.currentStep = 3;
    f.images.toka4700.LoadStep();
    EXPECT_EQ(f.images.toka4700.stepBuffer.chamberTemp, 11);
    f.page.SelectRow(2, false);
    EXPECT_EQ(f.page.MarkedRow(), -1);
}

TEST(ProgramPageState, DeletingStep1KeepsItsSlotAndRenumbers) {
    PageFixture f(ModelFamily::Toka4700);
    f.OpenWithSteps(3);
    // Remembered to show that deleting step 1 moves the content of step 2 into this slot and does
    // not hand out another one.
    const auto firstSlot = f.images.toka4700.orderTable[f.images.toka4700.directory[1].firstOrderIndex];
    f.tc.op.SetAnswer(true);
    f.page.SelectRow(0, true);
    f.page.DeleteStep();
    EXPECT_EQ(f.Messages(),
              std::vector<std::string>{"Sind Sie sicher, daß Programm-Schritt 1 gelöscht werden soll ?"});
    ASSERT_EQ(f.page.Rows().size(), 2u);
    // The "~" marks the place of the deletion. The steps held 0, 11, 12, so the row now numbered 1
    // shows 11.
    EXPECT_EQ(f.Cell(0, 0), "1~");
    EXPECT_EQ(f.Cell(1, 0), "2");
    EXPECT_EQ(f.Cell(0, 1), "11");
    EXPECT_EQ(f.images.toka4700.StepCount(1), 2);
    EXPECT_EQ(f.images.toka4700.orderTable[f.images.toka4700.directory[1].firstOrderIndex], firstSlot);
    // The list shows what the image holds.
    f.page.SelectProgram(0);
    EXPECT_EQ(f.Cell(0, 1), "11");
    EXPECT_EQ(f.Cell(1, 1), "12");
}

TEST(ProgramPageState, DeleteAnsweredNoChangesNothing) {
    PageFixture f(ModelFamily::Toka4700);
    f.OpenWithSteps(2);
    // No answer is set here, and the test operator then counts as saying no.
    f.page.SelectRow(1, true);
    f.page.DeleteStep();
    EXPECT_EQ(f.page.Rows().size(), 2u);
    EXPECT_EQ(f.images.toka4700.StepCount(1), 2);
    EXPECT_EQ(f.desk.programModified, 0);
}

TEST(ProgramPageState, ContextMenuByModelAndRowCount) {
    struct Case {
        ModelFamily family;
        int steps;  // large layout: steps of program 1
        bool insert;
        bool remove;
    } cases[] = {{ModelFamily::Toka4700, 1, true, false},
                 {ModelFamily::Toka4700, 2, true, true},
                 {ModelFamily::Toka4700Klima, 1, true, false},
                 {ModelFamily::Toka2700, 0, false, true}};
    // A large program with one step offers no delete, because it must keep a step. The small
    // layout has a fixed number of steps: nothing can be inserted, and a delete empties the step
    // in place, so it is offered.
    for (const Case& c : cases) {
        PageFixture f(c.family);
        if (c.steps > 0)
            f.OpenWithSteps(c.steps);
        else
            f.page.Initialise();
        f.page.SelectRow(0, false);
        EXPECT_FALSE(f.page.ContextMenu().open);
        f.page.SelectRow(0, true);
        // Kept in a variable because reading the menu uses it up; a second call reports it closed.
        const StepMenu menu = f.page.ContextMenu();
        EXPECT_TRUE(menu.open);
        EXPECT_EQ(menu.insert, c.insert) << static_cast<int>(c.family);
        EXPECT_EQ(menu.remove, c.remove) << static_cast<int>(c.family);
        EXPECT_FALSE(f.page.ContextMenu().open);  // once per right click
    }
}

TEST(ProgramPageState, Toka2700ShowsOneRowFor98AndFourFor99) {
    PageFixture f(ModelFamily::Toka2700);
    f.page.Initialise();
    EXPECT_EQ(f.page.Rows().size(), 9u);
    // The list counts from 0, so entry 97 is program 98 and entry 98 is program 99.
    f.page.SelectProgram(97);
    EXPECT_EQ(f.page.Rows().size(), 1u);
    f.page.SelectProgram(98);
    EXPECT_EQ(f.page.Rows().size(), 4u);
    EXPECT_EQ(f.page.ProgramNumberText(), u"99");
}

TEST(ProgramPageState, Toka2700DeleteClearsTheStepAndHumidityStopsAt9) {
    PageFixture f(ModelFamily::Toka2700);
    f.page.Initialise();
    f.page.SelectProgram(98);
    f.page.SelectRow(0, false);
    EXPECT_FALSE(f.page.SetField(1, u"10"));
    EXPECT_EQ(f.Messages().back(), "Geben Sie eine Zahl zwischen 0 und 9 ein !");
    f.tc.op.SetAnswer(true);
    f.page.SelectRow(0, true);
    f.page.DeleteStep();
    // The row count stays at four: the step is emptied, not removed, so the temperature and the
    // time read zero.
    ASSERT_EQ(f.page.Rows().size(), 4u);
    EXPECT_EQ(f.Cell(0, 1), "0");
    EXPECT_EQ(f.Cell(0, 4), "00:00");
}

TEST(ProgramPageState, Toka2700ShowerListFollowsTheGroupsShowerFunction) {
    PageFixture f(ModelFamily::Toka2700, 17);  // group 1: shower function 6
    f.page.Initialise();
    f.page.SelectRow(0, false);
    EXPECT_FALSE(f.page.Enabled(PageControl::Shower));
    // Choosing the group's shower function opens the shower list and preselects its entry 1.
    // Another function, such as 8 below, closes the list and puts it back to 0.
    f.page.SelectFunction(6);
    EXPECT_TRUE(f.page.Enabled(PageControl::Shower));
    EXPECT_EQ(f.page.OptionIndex(4), 1);
    ASSERT_TRUE(f.page.Apply());
    EXPECT_EQ(f.Cell(0, 6), "6 - Duschen");
    // Applying has closed the row. Opening it again fills the lists from the stored step, which
    // shows that function and shower state survived.
    f.page.SelectRow(0, false);
    EXPECT_EQ(f.page.OptionIndex(0), 6);
    EXPECT_TRUE(f.page.Enabled(PageControl::Shower));
    f.page.SelectFunction(8);
    EXPECT_FALSE(f.page.Enabled(PageControl::Shower));
    EXPECT_EQ(f.page.OptionIndex(4), 0);
}

TEST(ProgramPageState, KlimaKeepsDeltaAndShowerDisabledAndBlank) {
    PageFixture f(ModelFamily::Toka4700Klima);
    f.page.Initialise();
    f.page.SelectRow(0, false);
    EXPECT_TRUE(f.page.Enabled(PageControl::Chamber));
    EXPECT_TRUE(f.page.Enabled(PageControl::HumidityMode));
    EXPECT_FALSE(f.page.Enabled(PageControl::DeltaTemp));
    EXPECT_FALSE(f.page.Enabled(PageControl::DeltaMode));
    EXPECT_FALSE(f.page.Enabled(PageControl::Shower));
    // Function 12 opens the shower list on Toka4700, but must not do so on this model.
    f.page.SelectFunction(12);
    EXPECT_FALSE(f.page.Enabled(PageControl::Shower));
    ASSERT_TRUE(f.page.Apply());
    // The columns of the controls this model does not use. An empty cell passes as well as one
    // filled with blanks.
    for (int column : {5, 9, 10})
        EXPECT_EQ(f.page.Rows()[0][static_cast<std::size_t>(column)].find_first_not_of(u' '),
                  std::u16string::npos)
            << column;
}

TEST(ProgramPageState, Toka4700ShowerOnlyForFunction12) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.page.SelectRow(0, false);
    EXPECT_FALSE(f.page.Enabled(PageControl::Shower));
    EXPECT_TRUE(f.page.Enabled(PageControl::DeltaTemp));
    f.page.SelectFunction(12);
    EXPECT_TRUE(f.page.Enabled(PageControl::Shower));
    // rfind with position 0 tests whether the text starts with this word: the first entry is
    // preselected.
    EXPECT_EQ(ToUtf8(f.page.OptionText(4)).rfind("Dauerdusche", 0), 0u);
    f.page.SelectOption(4, 1);
    ASSERT_TRUE(f.page.Apply());
    f.images.toka4700.currentStep = 1;
    f.images.toka4700.LoadStep();
    EXPECT_EQ(f.images.toka4700.stepBuffer.function, 12);
    // Reopens the row so that the list index is read back from the stored step and is not just
    // left over from the selection.
    f.page.SelectRow(0, false);
    EXPECT_TRUE(f.page.Enabled(PageControl::Shower));
    EXPECT_EQ(f.page.OptionIndex(4), 1);
}

// A step that leaves the shower function keeps no shower flag that its row cannot show.
TEST(ProgramPageState, Toka4700FunctionAwayFrom12DropsTheShowerFlag) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.page.SelectRow(0, false);
    f.page.SelectFunction(12);
    f.page.SelectOption(4, 1);  // "Intervallduschen"
    ASSERT_TRUE(f.page.Apply());
    f.page.SelectRow(0, false);
    ASSERT_EQ(f.page.OptionIndex(4), 1);
    f.page.SelectFunction(5);
    EXPECT_FALSE(f.page.Enabled(PageControl::Shower));
    // -1 means no entry is selected. Applying in this state has to clear the flag in the step too,
    // which is checked further down.
    EXPECT_EQ(f.page.OptionIndex(4), -1);
    ASSERT_TRUE(f.page.Apply());
    f.images.toka4700.currentStep = 1;
    f.images.toka4700.LoadStep();
    EXPECT_EQ(f.images.toka4700.stepBuffer.function, 5);
    EXPECT_EQ(f.images.toka4700.stepBuffer.showerFlags, 0);
}

// A forbidden character is dropped with a message and Save stays disabled after it. A lone blank
// is dropped silently. A name that starts with a blank is kept, but cannot be saved.
TEST(ProgramPageState, FileNameTyping) {
    struct Case {
        const char* typed;
        const char* kept;
        bool message;
        bool saveEnabled;
        int modified;
    } cases[] = {
        {" ", "", false, false, 0}, {"ab/c", "abc", true, false, 1}, {"NEU", "NEU", false, true, 1},
        {"", "", false, false, 0},  {" x", " x", false, false, 1},   {"a\"b", "ab", true, false, 1},
    };
    for (const Case& c : cases) {
        PageFixture f(ModelFamily::Toka4700);
        f.page.Initialise();
        // Set beforehand so that the rows expecting 0 show the mark being taken back: with an
        // empty name and no edits nothing is left to save.
        f.desk.programModified = 1;
        f.page.TypeFileName(U16(c.typed));
        EXPECT_EQ(ToUtf8(f.page.FileNameText()), c.kept) << c.typed;
        EXPECT_EQ(f.page.Enabled(PageControl::Save), c.saveEnabled) << c.typed;
        EXPECT_EQ(f.desk.programModified, c.modified) << c.typed;
        if (c.message)
            EXPECT_EQ(f.Messages(),
                      std::vector<std::string>{"Folgende Zeichen sind ungültig\n\n\\   /   :   ?   *   "
                                               "<   >   |   \""})
                << c.typed;
        else
            EXPECT_TRUE(f.Messages().empty()) << c.typed;
    }
}

TEST(ProgramPageState, SaveUnderNewNameWritesTheFileAndReopens) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.page.SelectProgram(4);
    f.page.SelectRow(0, false);
    // Typed but not applied, so the value reaches the file only if Save applies the row itself.
    f.page.SetField(0, u"123");
    f.page.TypeFileName(u"NEU");
    f.page.Save();  // applies the open row first
    const auto written = ProgramFolder(f.Ctx().paths, ModelFamily::Toka4700) / "NEU.PRG";
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Neue Programm-Datei ist erstellt worden"});
    ASSERT_TRUE(std::filesystem::exists(written));
    // The new file becomes the model's current one; index 1 is Toka4700. The old file must keep
    // its bytes.
    EXPECT_EQ(f.Ctx().lastStatus.ProgramFile(1), written.u16string());
    EXPECT_EQ(ReadText(f.file), test::FreshLargeFile());
    EXPECT_EQ(f.desk.programModified, 0);
    EXPECT_FALSE(f.page.Enabled(PageControl::Save));

    // Wipes the image, so the 123 shown at the end can come from NEU.PRG alone.
    f.images.toka4700.Initialise();
    f.page.OpenFileList();
    // The list shows names without their extension, in alphabetical order.
    EXPECT_EQ(f.page.FileEntries(), (std::vector<std::u16string>{u"NEU", u"TEST"}));
    f.page.OpenFile(u"NEU");
    f.page.SelectProgram(4);
    EXPECT_EQ(f.Cell(0, 1), "123");
}

// "Nein" to overwriting writes nothing and drops nothing: the edits, the page and the mark stay,
// whether the operator pressed "Speichern", left the page or opened the file list.
TEST(ProgramPageState, OverwriteAnsweredNoKeepsTheEdits) {
    enum class Via { SaveButton, Leave, FileList };
    for (Via via : {Via::SaveButton, Via::Leave, Via::FileList}) {
        const int v = static_cast<int>(via);
        PageFixture f(ModelFamily::Toka4700);
        f.page.Initialise();
        f.EditStep1();
        // Stays false for the file list, whose call gives no result here; that route is judged by
        // the unchanged file and the kept mark.
        bool written = false;
        if (via == Via::SaveButton)
            written = f.page.Save();
        else if (via == Via::Leave)
            written = f.page.Leave();
        else
            f.page.OpenFileList();
        EXPECT_FALSE(written) << v;
        // One question on each route and no second message after the refusal. No answer was set,
        // so the operator says no.
        EXPECT_EQ(f.Messages(),
                  std::vector<std::string>{"Soll die aktuelle Programm-Datei überschrieben werden ?"})
            << v;
        EXPECT_EQ(f.page.TakeFocus(), PageControl::FileName) << v;
        EXPECT_EQ(f.Cell(0, 1), "50") << v;
        EXPECT_EQ(f.images.toka4700.stepBuffer.chamberTemp, 50) << v;
        EXPECT_EQ(ReadText(f.file), test::FreshLargeFile()) << v;
        EXPECT_EQ(f.desk.programModified, 1) << v;
        EXPECT_TRUE(f.page.Modified()) << v;
        EXPECT_TRUE(f.page.Enabled(PageControl::Save)) << v;
        EXPECT_EQ(ToUtf8(f.page.FileNameText()), "TEST") << v;

        // Asked again, "Ja" writes the edits.
        f.tc.op.SetAnswer(true);
        // Leaving is used for the second attempt whichever route came first, since the kept edits
        // must be savable from any of them.
        EXPECT_TRUE(f.page.Leave()) << v;
        EXPECT_NE(ReadText(f.file), test::FreshLargeFile()) << v;
        EXPECT_EQ(f.desk.programModified, 0) << v;
        EXPECT_FALSE(f.page.Enabled(PageControl::Save)) << v;
    }
}

// A new file is announced once it is on disk; a failed write says so and keeps the mark.
TEST(ProgramPageState, FailedWriteIsReportedAndKeepsTheProgramModified) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    // The folder "gone" does not exist. The path is switched after Initialise, so the program is
    // loaded normally and the write is the first thing to fail.
    const auto gone = ProgramFolder(f.Ctx().paths, ModelFamily::Toka4700) / "gone" / "TEST.PRG";
    f.Ctx().lastStatus.SetProgramFile(1, gone.u16string());
    f.EditStep1();
    f.page.TypeFileName(u"NEU");
    EXPECT_FALSE(f.page.Save());
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Programm-Datei kann nicht gespeichert werden !"});
    EXPECT_EQ(f.tc.op.Messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(f.desk.programModified, 1);
    EXPECT_TRUE(f.page.Enabled(PageControl::Save));
    // The current file may change only after a successful write; otherwise the page would point to
    // a file that was never created.
    EXPECT_EQ(f.Ctx().lastStatus.ProgramFile(1), gone.u16string());
    EXPECT_EQ(ToUtf8(f.page.FileNameText()), "NEU");
    EXPECT_EQ(f.Cell(0, 1), "50");
    // Leaving tries to save again and is refused as long as the write fails, so the edits are not
    // lost.
    EXPECT_FALSE(f.page.Leave());
}

// Emptying the file name takes back the name, not the edits made to the image.
TEST(ProgramPageState, EmptiedFileNameKeepsUnsavedEditsMarked) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.page.TypeFileName(u"NEU");
    f.page.TypeFileName(u"");
    EXPECT_EQ(f.desk.programModified, 0);  // only the name had changed
    f.EditStep1();
    // The name is emptied a second time, now with an applied edit behind it: the mark has to stay
    // although the name is gone.
    f.page.TypeFileName(u"");
    EXPECT_FALSE(f.page.Enabled(PageControl::Save));
    EXPECT_EQ(f.desk.programModified, 1);
    // Without a name there is nowhere to write, so leaving is refused with an error instead of the
    // question about overwriting.
    EXPECT_FALSE(f.page.Leave());
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Programm-Datei kann nicht gespeichert werden !"});
    EXPECT_EQ(f.page.TakeFocus(), PageControl::FileName);
    EXPECT_EQ(f.Cell(0, 1), "50");
}

TEST(ProgramPageState, OpeningTheFileListSavesUnderTheNameJustTyped) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.EditStep1();
    f.page.TypeFileName(u"NEU");
    // Opening the list saves pending edits first. The name is new, so there is no question about
    // overwriting, and the file already appears in the list that opens.
    f.page.OpenFileList();
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Neue Programm-Datei ist erstellt worden"});
    EXPECT_EQ(ToUtf8(f.page.FileNameText()), "NEU");
    EXPECT_EQ(f.page.FileEntries(), (std::vector<std::u16string>{u"NEU", u"TEST"}));
    EXPECT_EQ(ReadText(f.file), test::FreshLargeFile());
    EXPECT_EQ(f.desk.programModified, 0);
}

TEST(ProgramPageState, ReservedNameIsNeverWritten) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.EditStep1();
    // Typed without extension and in lower case; the page completes the name before it is compared
    // with the reserved ones.
    f.page.TypeFileName(u"program7");
    EXPECT_FALSE(f.page.Save());
    EXPECT_EQ(
        f.Messages(),
        std::vector<std::string>{
            "Der Name für die Programm-Datei ist reserviert,\nBitte verwenden Sie einen anderen Namen"});
    EXPECT_FALSE(std::filesystem::exists(f.file.parent_path() / "program7.PRG"));
    // The edits wait for another name; the page's file is still the one they came from.
    EXPECT_EQ(f.page.TakeFocus(), PageControl::FileName);
    EXPECT_EQ(f.Cell(0, 1), "50");
    EXPECT_EQ(f.desk.programModified, 1);
    EXPECT_FALSE(f.page.ReservedFile());
    EXPECT_EQ(f.Ctx().lastStatus.ProgramFile(1), f.file.u16string());
    // A reserved file cannot be initialised or lose a program.
    f.page.OpenFile(u"program7");
    // No such file was written, so the name alone makes the page treat it as reserved.
    EXPECT_TRUE(f.page.ReservedFile());
    // With the answer set to yes and the messages cleared, a call that went ahead would show up as
    // a question or report below.
    f.tc.op.SetAnswer(true);
    f.tc.op.Clear();
    f.page.InitialiseFile();
    f.page.DeleteProgram();
    EXPECT_TRUE(f.Messages().empty());
}

TEST(ProgramPageState, RenameAskedYesPadsTheNameTo25) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.page.SelectProgram(2);
    f.page.ProgramNameLeft(u"ignored");  // nothing typed: no question
    EXPECT_TRUE(f.Messages().empty());
    f.tc.op.SetAnswer(true);
    f.page.ProgramNameTyped();
    // The text is longer than the field: the first 25 characters, up to "dann", are kept.
    f.page.ProgramNameLeft(u"Schinken gekocht und dann lange geräuchert");
    EXPECT_EQ(f.Messages(),
              std::vector<std::string>{"Soll die neue Programm-Bezeichnung übernommen werden ?"});
    // The image counts programs by their number, so program 3 is index 3 here but entry 2 in the
    // list on the page.
    EXPECT_EQ(ToUtf8(f.images.toka4700.names.Get(3)), "Schinken gekocht und dann");
    EXPECT_EQ(ToUtf8(f.page.ProgramEntries()[2]), "  3   Schinken gekocht und dann");
    EXPECT_EQ(f.desk.programModified, 1);
}

TEST(ProgramPageState, InitialiseFileAsksTheModelsQuestion) {
    struct Case {
        ModelFamily family;
        const char* question;
    } cases[] = {
        {ModelFamily::Toka4700,
         "Alle Programme der gewählten Programm-Datei werden gelöscht\nund dann initialisiert "
         "!\n\nSoll dieser Vorgang durchgeführt werden ?"},
        {ModelFamily::Toka2700,
         "Alle Programme der gewählten Programm-Datei werden gelöscht\nund dann initialisiert "
         "!\nProgramm 99 wird mit definierten Schritten vorbelegt.\n\nSoll dieser Vorgang "
         "durchgeführt werden ?"},
    };
    for (const Case& c : cases) {
        PageFixture f(c.family);
        f.page.Initialise();
        f.page.InitialiseFile();
        // The wording differs because the small layout fills program 99 with steps of its own. No
        // answer is set, so the file is not initialised and nothing is marked as modified.
        EXPECT_EQ(f.Messages(), std::vector<std::string>{c.question});
        EXPECT_EQ(f.desk.programModified, 0);
    }
}

TEST(ProgramPageState, UnreadableFileLeavesTheProgramListDisabled) {
    PageFixture f(ModelFamily::Toka4700);
    // Five characters instead of 60800, so reading is refused and the page has no program to show.
    WriteText(f.file, "short");
    f.page.Initialise();
    EXPECT_FALSE(f.page.Enabled(PageControl::ProgramList));
    EXPECT_TRUE(f.page.Rows().empty());
    EXPECT_TRUE(f.page.ProgramNumberText().empty());
    // There are no rows, so selecting one must neither reach into the empty list nor open the menu
    // or an edit.
    f.page.SelectRow(0, true);
    EXPECT_FALSE(f.page.ContextMenu().open);
    EXPECT_FALSE(f.page.Apply());
}

TEST(ProgramPageState, UpDownNeedsLevel3) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    EXPECT_FALSE(f.page.UpDownAllowed());
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Keine Berechtigung, bitte Passwort eingeben"});
    // The level is read again at each call, so the permission changes without opening the page
    // anew.
    f.Ctx().linkControl.userLevel = 3;
    EXPECT_TRUE(f.page.UpDownAllowed());
}

TEST(ProgramPageState, UnitChangeShowsTheNewUnitAndClosesAnOpenRow) {
    PageFixture f(ModelFamily::Toka4700);
    f.page.Initialise();
    f.page.SelectRow(0, false);
    f.page.SetField(0, u"100");
    ASSERT_TRUE(f.page.Apply());
    f.page.SelectRow(0, false);
    f.Ctx().temperatureUnit = 1;
    // The open row still holds 100 as Celsius. If it stayed open, applying it would read the same
    // digits as Fahrenheit, so the row is closed and the list shows 100 * 9 / 5 + 32 = 212.
    f.page.UnitChanged();
    EXPECT_FALSE(f.page.RowOpen());
    EXPECT_FALSE(f.page.Apply());
    EXPECT_EQ(f.Cell(0, 1), "212");
}
