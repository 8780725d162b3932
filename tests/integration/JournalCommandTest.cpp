// kalventctl journal show / verify and protocol verify on a data root (no controller involved).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "journal/Journal.h"
#include "journal/KeyFile.h"
#include "journal/ProtocolSeal.h"
#include "journal/SealedProtocol.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/LineStart.h"
#include "support/OneInstallationTable.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// Runs kalventctl as a child process on a temporary data root and judges it by exit code and
// printed text. The fixture writes the installation table and offers Ctl; the two parameterised
// suites derive from it, produce a journal or a sealed protocol with the real writers, damage the
// bytes on disk and then run the verify command. Exit code 0 stands for intact, 1 for a file that
// does not match, and 2 for a check that lacks its journal, key or seal.
class JournalCommand : public ::testing::Test {
  protected:
    void SetUp() override { test::WriteOneInstallationTable(root_); }

    struct Run {
        int code;
        std::string out, err;
    };
    // Puts the data root in front of the given arguments and waits for the process to end before
    // reading its output. Calls share nothing but the files below root_, so a later call sees what
    // an earlier one saved.
    Run Ctl(std::vector<std::string> args) {
        std::vector<std::string> all = {"--data-root", root_.string()};
        all.insert(all.end(), args.begin(), args.end());
        test::ChildProcess ctl(KALVENTCTL_BIN, all, dir_.Path());
        const int code = ctl.Wait();
        return {code, ctl.Stdout(), ctl.Stderr()};
    }
    // Returns whichever entry the folder lists first, without looking at its date. That is only
    // sure to be the right file while the folder holds a single one; an empty folder gives an
    // empty path.
    fs::path JournalFileOfToday() {
        for (const auto& e : fs::directory_iterator(root_ / "LOGS" / "JOURNAL"))
            return e.path();
        return {};
    }

    test::TempDir dir_;
    // Initialised from dir_, so it must stay declared after it.
    fs::path root_ = dir_.Path() / "Kalvent";
};

TEST_F(JournalCommand, ParameterChangesAreJournalledAsServiceAndVerify) {
    ASSERT_EQ(Ctl({"params", "set", "--installation", "2", "--set", "inst", "--row", "7", "180"}).code, 0);
    ASSERT_EQ(Ctl({"params", "set", "--installation", "2", "--set", "inst", "--row", "7", "200"}).code, 0);
    ASSERT_EQ(
        Ctl({"params", "set", "--installation", "2", "--set", "relay", "--row", "3", "X---------------"})
            .code,
        0);

    const Run show = Ctl({"journal", "show", "--installation", "2"});
    ASSERT_EQ(show.code, 0) << show.err;
    EXPECT_NE(show.out.find("service  parameter change  installation 2  set=inst  row=7  name="),
              std::string::npos)
        << show.out;
    // The second set command finds the 180 saved by the first, hence old=180 and new=200.
    EXPECT_NE(show.out.find("old=180  new=200  file="), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("relay row change  installation 2  set=relay  row=3  old="), std::string::npos);
    EXPECT_NE(show.out.find("new=X---------------"), std::string::npos);
    EXPECT_NE(show.out.find("outcome=saved"), std::string::npos);
    EXPECT_EQ(Ctl({"journal", "show", "--installation", "3"}).out, "");
    EXPECT_EQ(Ctl({"journal", "show", "--to", "2000-01-01"}).out, "");

    const Run intact = Ctl({"journal", "verify"});
    EXPECT_EQ(intact.code, 0) << intact.out << intact.err;
    // One record for each of the three set commands; the show calls in between add none.
    EXPECT_NE(intact.out.find("intact, 3 records"), std::string::npos);

    const fs::path file = JournalFileOfToday();
    std::string bytes = test::ReadFileBytes(file);
    // The searched text has seven characters before the first digit, so this turns 200 into 100
    // and keeps the length. The value belongs to the second set command, hence record 2 in the
    // message below.
    bytes[bytes.find("\"new\":\"200\"") + 7] = '1';
    test::WriteFileBytes(file, bytes);
    const Run changed = Ctl({"journal", "verify"});
    EXPECT_EQ(changed.code, 1);
    EXPECT_NE(changed.out.find("record 2 does not match"), std::string::npos) << changed.out;

    // Without the key the records cannot be checked at all, so the code goes from 1 to 2 although
    // the file is still altered.
    fs::remove(KeyFilePath(root_ / "CFG"));
    EXPECT_EQ(Ctl({"journal", "verify"}).code, 2);
}

TEST_F(JournalCommand, NoJournalIsExitTwo) {
    const Run r = Ctl({"journal", "verify"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("no journal"), std::string::npos);
}

// A journal written by the real writer with the real key, then tampered with. With a break, its
// last record was cut short before the writer opened the file again, which added a chain break
// and went on.
struct JournalVerifyCase {
    const char* name;
    bool withBreak;
    // Edits the whole file's bytes in memory; the test writes them back before verifying.
    std::function<void(std::string&)> tamper;
    int code;
    // Each text must directly follow the journal's file name in the output.
    std::vector<std::string> says;
};

class JournalVerify : public JournalCommand, public ::testing::WithParamInterface<JournalVerifyCase> {
  protected:
    // Records the events under a fixed clock and returns the journal's path. The time is
    // 2026-11-30 00:53:20 UTC, which is November in every time zone, so the file name does not
    // depend on the machine. Flush must succeed before the caller reads the file. A second call
    // opens the same month's file again and continues it.
    fs::path Write(const std::vector<JournalEvent>& events) {
        Journal::Options o;
        o.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1796000000)); };
        Journal journal(root_ / "LOGS" / "JOURNAL", KeyFilePath(root_ / "CFG"), std::move(o));
        for (const JournalEvent& e : events)
            journal.Record(e);
        EXPECT_TRUE(journal.Flush(std::chrono::seconds(10)));
        return JournalFile(journal.Folder(), "2026-11");
    }
};

// Where record n starts.
std::size_t At(const std::string& s, int n) {
    // Records count from 1, so the text before At(s, 2) is the whole first record.
    return test::LineStart(s, n);
}

TEST_P(JournalVerify, ExitCodeNamesFileAndRecord) {
    std::vector<JournalEvent> events;
    // Record k carries row k and the value 100 + k, so a case can find record 2 by its value 102.
    for (int k = 1; k <= 4; ++k)
        events.push_back(JournalEvent("parameter change", 2, "service").Set("row", k).Set("new", 100 + k));
    const fs::path file = Write(events);
    if (GetParam().withBreak) {
        const std::string bytes = test::ReadFileBytes(file);
        // Cutting 30 bytes leaves record 4 without its end. The second Write then adds the chain
        // break as record 5, ahead of its own two events.
        test::WriteFileBytes(file, bytes.substr(0, bytes.size() - 30));
        Write({JournalEvent("start", 0, "service"), JournalEvent("login", 0, "3")});
    }
    std::string bytes = test::ReadFileBytes(file);
    GetParam().tamper(bytes);
    test::WriteFileBytes(file, bytes);
    const Run r = Ctl({"journal", "verify"});
    EXPECT_EQ(r.code, GetParam().code) << r.out << r.err;
    for (const std::string& says : GetParam().says)
        EXPECT_NE(r.out.find("2026-11.jsonl: " + says), std::string::npos) << says << "\n" << r.out;
}

// A record is checked against its place in the chain, so an unaltered one fails too once its
// predecessor changes. With record 2 removed, the old record 3 stands second and fails there; a
// copy of record 1 put before record 3 fails as the third. In RecordEdited, offset 8 is the last
// digit of 102, which becomes 103. Cutting everything before record 5 leaves the chain break
// first, with nothing before it to verify against.
INSTANTIATE_TEST_SUITE_P(
    Tampered, JournalVerify,
    ::testing::Values(JournalVerifyCase{"Untouched", false, [](std::string&) {}, 0, {"intact, 4 records"}},
                      JournalVerifyCase{"RecordEdited",
                                        false,
                                        [](std::string& s) { s[s.find("\"new\":102") + 8] = '3'; },
                                        1,
                                        {"CHANGED: record 2 does not match"}},
                      JournalVerifyCase{"RecordRemoved",
                                        false,
                                        [](std::string& s) { s.erase(At(s, 2), At(s, 3) - At(s, 2)); },
                                        1,
                                        {"CHANGED: record 2 does not match"}},
                      JournalVerifyCase{"RecordInserted",
                                        false,
                                        [](std::string& s) { s.insert(At(s, 3), s.substr(0, At(s, 2))); },
                                        1,
                                        {"CHANGED: record 3 does not match"}},
                      JournalVerifyCase{"LastRecordsCut",
                                        false,
                                        [](std::string& s) { s.resize(At(s, 3) + 20); },
                                        1,
                                        {"CHANGED: record 3 is cut short"}},
                      JournalVerifyCase{
                          "WithABreak",
                          true,
                          [](std::string&) {},
                          1,
                          {"CHANGED: record 4 is damaged", "CHAIN BREAK: record 5 is a chain break"}},
                      JournalVerifyCase{"PrefixRemovedAfterTheBreak",
                                        true,
                                        [](std::string& s) { s.erase(0, At(s, 5)); },
                                        1,
                                        {"CHANGED: record 1 is a chain break that does not verify"}}),
    [](const auto& c) { return std::string(c.param.name); });

struct ProtocolCase {
    const char* name;
    // Changes to bytes are written back by the test; the path is there for damage beside the
    // protocol, such as removing its seal.
    std::function<void(std::string& bytes, const fs::path& protocol)> damage;
    int code;
    const char* says;
};

class ProtocolVerify : public JournalCommand, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(ProtocolVerify, ExitCodeNamesTheLine) {
    const fs::path folder = root_ / "LOGS" / "E2";
    fs::create_directories(folder);
    const fs::path protocol = folder / "E2_121226_101500.XLS";
    {
        // The block ends the opener's file object before the bytes are read, and the protocol must
        // be closed by then: the cases expect a closed seal over six lines. The empty third line
        // counts as one of them.
        auto file = SealingOpener(KeyFilePath(root_ / "CFG"), nullptr)(protocol);
        ASSERT_TRUE(file);
        for (const char* line :
             {"Anlage\r\n", "2\tx\r\n", "\r\n", "Minute\r\n", "     1\t1\t20\r\n", "     2\t1\t21\r\n"})
            ASSERT_TRUE(file->Append(line));
    }
    std::string bytes = test::ReadFileBytes(protocol);
    GetParam().damage(bytes, protocol);
    test::WriteFileBytes(protocol, bytes);
    // A bare name is looked up in the installation's folder.
    const Run r = Ctl({"protocol", "verify", "E2_121226_101500.XLS"});
    EXPECT_EQ(r.code, GetParam().code) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(GetParam().says), std::string::npos) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolVerify,
    ::testing::Values(
        ProtocolCase{"Intact", [](std::string&, const fs::path&) {}, 0, "intact, closed after 6 lines"},
        ProtocolCase{"OneCharacter", [](std::string& s, const fs::path&) { s[s.rfind("21")] = '9'; }, 1,
                     "CHANGED: line 6 differs"},
        ProtocolCase{"DeletedLine", [](std::string& s, const fs::path&) { s.erase(s.find("2\tx"), 5); }, 1,
                     "CHANGED: line 2 differs"},
        ProtocolCase{"AppendedLine", [](std::string& s, const fs::path&) { s += "     3\t1\t22\r\n"; }, 1,
                     "CHANGED: line 7 was added after the protocol was closed"},
        ProtocolCase{"NoSeal", [](std::string&, const fs::path& p) { fs::remove(SealPath(p)); }, 2,
                     "no seal"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kalvent
