/*
 * Covers what the protocol page does around a protocol file: choosing which names to list,
 * refusing files too large to show, listing the installations of a model, and passing a protocol
 * to the laboratory program. The file tests work in a temporary folder, and messages meant for the
 * user are collected by a recording operator so that their wording can be compared. The page state
 * is tested without files, as one run of steps in which each result depends on the steps before
 * it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/TextCodec.h"
#include "protocols/ProtocolDesk.h"
#include "protocols/ProtocolPageState.h"
#include "protocols/ProtocolView.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "texts/BlockFile.h"
#include "texts/InstallationTexts.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

const LocalTime kDay{2026, 12, 12};

// With a day given, the six digits after the installation number must be that date as day, month,
// year. E3_011226_121226 is 1 December at 12:12:26, so its time must not count as a match for 12
// December. Without a day, names that carry no readable date are listed too, but the leading E and
// the exact extension, in either case, are still required.
TEST(ProtocolNameTest, DayListMatchesTheDatePartOnly) {
    struct Case {
        const char* name;
        bool day;  // listed for 12.12.2026
        bool all;  // listed for all days
    };
    for (const Case c : {
             Case{"E3_121226_101500.XLS", true, true},
             Case{"E3_121226_101500.xls", true, true},   // copied over another system
             Case{"e12_121226_000000.Xls", true, true},  //
             Case{"E3_011226_121226.XLS", false, true},  // another day whose time reads like the date
             Case{"E3_121225_101500.XLS", false, true},  // a year before
             Case{"E3_121226_101500.XLSX", false, false},
             Case{"E3_121226_1015.XLS", false, true},
             Case{"E3121226_101500.XLS", false, true},
             Case{"P3_121226_101500.XLS", false, false},
             Case{"E3_1212ab_101500.XLS", false, true},
             Case{"Eigenes.xls", false, true},
             Case{".XLS", false, false},
         }) {
        EXPECT_EQ(ListedName(c.name, kDay), c.day) << c.name;
        EXPECT_EQ(ListedName(c.name, std::nullopt), c.all) << c.name;
    }
    // The two-digit year counts from 2000, so 99 becomes 2099. The time is folded into one number
    // for the comparison: 23 * 10000 + 59 * 100 + 58 = 235958.
    const auto p = ParseProtocolName("E24_311299_235958.XLS");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->installation, 24);
    EXPECT_EQ(p->opened.year, 2099);
    EXPECT_EQ(p->opened.month, 12);
    EXPECT_EQ(p->opened.day, 31);
    EXPECT_EQ(p->opened.hour * 10000 + p->opened.minute * 100 + p->opened.second, 235958);
}

class ProtocolDeskTest : public ::testing::Test {
  protected:
    // Does not create the folder: in a missing one the stream fails without a word and no file
    // appears.
    void Put(const fs::path& path, const std::string& bytes = "x") {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempDir dir;
    // Only paths so far; a test that needs the laboratory folder creates it, and one relies on its
    // absence.
    DataPaths paths{dir.Path() / "Kalvent", dir.Path() / "TOSMAN"};
    TextStore texts;
    test::RecordingOperator op;
};

TEST_F(ProtocolDeskTest, ListsNewestFirstAndOnlyFiles) {
    const fs::path folder = dir.Path() / "E3";
    fs::create_directories(folder);
    // Put in mixed order, so the expected order can't come from the order of creation. It follows
    // date and time, not plain text: 11.12. at 23:00 comes after 12.12. at 08:00, and Eigenes.xls,
    // which has no date, comes last.
    for (const char* name : {"E3_121226_080000.XLS", "E3_111226_230000.xls", "E3_121226_101500.XLS",
                             "E3_011226_121226.XLS", "Eigenes.xls", "notes.txt"})
        Put(folder / name);
    fs::create_directory(folder / "E3_121226_120000.XLS");  // a folder is no protocol
    EXPECT_EQ(ListProtocols(folder, kDay),
              (std::vector<std::string>{"E3_121226_101500.XLS", "E3_121226_080000.XLS"}));
    EXPECT_EQ(ListProtocols(folder, std::nullopt),
              (std::vector<std::string>{"E3_121226_101500.XLS", "E3_121226_080000.XLS",
                                        "E3_111226_230000.xls", "E3_011226_121226.XLS", "Eigenes.xls"}));
    EXPECT_TRUE(ListProtocols(dir.Path() / "missing", std::nullopt).empty());
    // A plain file where a folder is expected gives an empty list, just like a missing folder.
    Put(dir.Path() / "E4");
    EXPECT_TRUE(ListProtocols(dir.Path() / "E4", std::nullopt).empty());
    EXPECT_EQ(ToUtf8(ProtocolCountText(texts, 2)), "Anzahl Protokolle: 2");
}

TEST_F(ProtocolDeskTest, SizeLimitRefusesOnlyLargerFiles) {
    const fs::path file = dir.Path() / "E1_121226_101500.XLS";
    Put(file);
    // Sets the exact size without writing that many bytes. The limit itself is still shown; one
    // byte more is refused, and a missing file does not count as too large.
    fs::resize_file(file, kMaxShownProtocolBytes);
    EXPECT_FALSE(ProtocolTooLarge(file));
    fs::resize_file(file, kMaxShownProtocolBytes + 1);
    EXPECT_TRUE(ProtocolTooLarge(file));
    EXPECT_FALSE(ProtocolTooLarge(dir.Path() / "missing.XLS"));
}

TEST_F(ProtocolDeskTest, InstallationsOfTheModelInOrder) {
    InstallationTable table;
    InstallationEntry e;
    // The entry's type is one higher than the kind derived from it: 1 gives kind 0, 3 gives kind
    // 2. Entry 3 is of another model and has to be left out of the first list.
    e.installationType = 1;  // Toka 4700, type 0
    table.SetEntry(0, e);
    e.installationType = 10;  // Klima
    table.SetEntry(3, e);
    e.installationType = 3;
    table.SetEntry(11, e);
    // Runs after the last SetEntry, since the kinds come from the entries.
    table.DeriveInstallationKinds();
    const auto list = DeskInstallations(table, texts, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].index, 0);
    // The number shown is the index plus one. One digit gets two leading blanks and two digits get
    // none, with three blanks after either.
    EXPECT_EQ(list[0].text, u"  1   " + texts.Get(InstallationTypeText(0)));
    EXPECT_EQ(list[1].index, 11);
    EXPECT_EQ(list[1].kind, 2);
    EXPECT_EQ(list[1].text, u"12   " + texts.Get(InstallationTypeText(2)));
    EXPECT_EQ(DeskInstallations(table, texts, 2).size(), 1u);
    EXPECT_TRUE(DeskInstallations(table, texts, 3).empty());
}

TEST_F(ProtocolDeskTest, HandOffFileHoldsThePathWithoutLineEnd) {
    fs::create_directories(paths.LabRoot());
    const fs::path protocol = paths.ProtocolFolder(3) / "E3_121226_101500.XLS";
    ASSERT_TRUE(WriteLabHandOff(paths, protocol, texts, op));
    // Compares the whole content, so a trailing line end would fail here.
    EXPECT_EQ(Contents(paths.LabRoot() / "LabviewFile"), protocol.string());
    EXPECT_TRUE(op.Messages().empty());
}

TEST_F(ProtocolDeskTest, HandOffThatCannotBeWrittenIsTold) {
    // The folder is never created in this test, so the file can't be opened for writing; the false
    // result comes with exactly one message.
    EXPECT_FALSE(WriteLabHandOff(paths, "x.XLS", texts, op));  // no laboratory folder
    const auto m = op.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].caption, "F E H L E R");
    EXPECT_EQ(m[0].text, "Kann Datei " + (paths.LabRoot() / "LabviewFile").string() + " nicht erzeugen !");
    EXPECT_EQ(m[0].icon, MessageIcon::Error);
}

TEST_F(ProtocolDeskTest, LabProgramStartsOnlyWhenPresentAndNotOpen) {
    std::vector<fs::path> started;
    // Stands in for the real start and notes the path, so the test sees whether a start was tried
    // without running anything.
    const ProgramStarter start = [&started](const fs::path& p) {
        started.push_back(p);
        return true;
    };
    // With no program file the starter must not be called at all; the user gets a message instead.
    EXPECT_EQ(StartLabProgram(paths, texts, op, start), LabStart::Missing);
    ASSERT_EQ(op.Messages().size(), 1u);
    EXPECT_EQ(op.Messages()[0].text, "Das Programm " + LabProgram(paths).string() + "  existiert nicht !");
    EXPECT_EQ(op.Messages()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(started.empty());

    fs::create_directories(paths.LabRoot());
    Put(LabProgram(paths));
    EXPECT_EQ(StartLabProgram(paths, texts, op, start), LabStart::Started);
    EXPECT_EQ(started, std::vector<fs::path>{LabProgram(paths)});
    // The existence of this file alone means that the program is already open. The starter is not
    // called again, so the count stays at one.
    Put(paths.LabOpenFile());
    EXPECT_EQ(StartLabProgram(paths, texts, op, start), LabStart::AlreadyOpen);
    EXPECT_EQ(started.size(), 1u);
}

// Printing and the grid take the protocol shown; every new choice or list clears it until opened.
TEST(ProtocolPageStateTest, ShownOnlyFromOpeningUntilTheNextChoice) {
    enum Step { ChooseA, ChooseB, ChooseNone, Open, NewList };
    struct Expect {
        Step step;
        const char* shown;
        bool open, print, graph, report;
    };
    // The rows run on one state, so their order matters. Open and report follow the choice, while
    // print and graph wait until the protocol is opened. Choosing A again while A is merely chosen
    // changes nothing, and opening it then works as before.
    const Expect steps[] = {
        {Open, "", false, false, false, false},  // nothing chosen: nothing to open
        {ChooseA, "", true, false, false, true},   {Open, "A", true, true, true, true},
        {ChooseB, "", true, false, false, true},  // the new choice is not shown yet
        {Open, "B", true, true, true, true},       {ChooseA, "", true, false, false, true},
        {ChooseA, "", true, false, false, true},   {Open, "A", true, true, true, true},
        {NewList, "", false, false, false, false}, {ChooseA, "", true, false, false, true},
        {Open, "A", true, true, true, true},       {ChooseNone, "", false, false, false, false},
    };
    ProtocolPageState state;
    int k = 0;
    for (const auto& e : steps) {
        switch (e.step) {
            case ChooseA:
                state.Choose("A");
                break;
            case ChooseB:
                state.Choose("B");
                break;
            case ChooseNone:
                // An empty path means that nothing is chosen, and it also takes away the protocol
                // shown.
                state.Choose({});
                break;
            case Open:
                state.Opened();
                break;
            case NewList:
                state.Clear();
                break;
        }
        const auto on = state.Enabled();
        // The step number tells rows apart that have the same action.
        EXPECT_EQ(state.Shown(), fs::path(e.shown)) << "step " << k;
        EXPECT_EQ(state.Loaded(), *e.shown != 0) << "step " << k;
        EXPECT_EQ(on.open, e.open) << "step " << k;
        EXPECT_EQ(on.print, e.print) << "step " << k;
        EXPECT_EQ(on.graph, e.graph) << "step " << k;
        EXPECT_EQ(on.report, e.report) << "step " << k;
        ++k;
    }
}

TEST_F(ProtocolDeskTest, PrintingWithoutDataLinesIsTold) {
    TellNothingToPrint(texts, op);
    ASSERT_EQ(op.Messages().size(), 1u);
    EXPECT_EQ(op.Messages()[0].caption, "I N F O");
    EXPECT_EQ(op.Messages()[0].text, "Das Protokoll hat keine Datenzeilen: es gibt nichts zu drucken.");
    EXPECT_EQ(op.Messages()[0].icon, MessageIcon::Information);
}

}  // namespace
}  // namespace kalvent
