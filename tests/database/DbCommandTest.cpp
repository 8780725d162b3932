// kalventctl db rebuild and db find on the local SQLite database.
#include <sys/stat.h>

#include "DatabaseFixture.h"
#include "core/LastStatus.h"
#include "platform/DataPaths.h"
#include "support/RunCommand.h"
#include "system/DatabasePageState.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using test::MadeProtocol;

// Runs the kalventctl binary as a child process on a fresh data folder per test and judges it by
// exit code and printed text alone. Tests write protocol or settings files under root first, then
// call Ctl, which passes the same root as --data-root.
class DbCommandTest : public ::testing::Test {
  protected:
    test::CommandOutput Ctl(const std::string& args, const std::string& redirect = " 2>/dev/null") {
        // Only root is quoted here; args goes to the shell as it stands, so a caller must quote
        // values with spaces or quotes itself. By default stderr is dropped and find's output can
        // be compared exactly; tests that look for an error message pass " 2>&1".
        return test::RunCommand(std::string(KALVENTCTL_BIN) + " --data-root " + test::Quoted(root.string()) +
                                " db " + args + redirect);
    }

    test::TempDir dir;
    // Built from dir, so it must stay declared after it. The fixture only names this folder and
    // does not create it.
    fs::path root = dir.Path() / "Kalvent";
};

TEST_F(DbCommandTest, RebuildThenFindListsTheProtocolsTabSeparated) {
    MadeProtocol a;
    a.minutes = 90;
    MadeProtocol b = a;
    b.installation = 12;
    b.day = 20;
    b.batch = 77;
    b.name = "Wurst'; DROP TABLE kalvent_protocols; --";
    a.Write(root);
    b.Write(root);
    // A last line still being written is no line yet.
    std::ofstream(root / a.File(), std::ios::binary | std::ios::app) << "    91\t1\t80";
    // A file that is no protocol, in a folder laid out like the others, must not raise the count
    // of 2.
    fs::create_directories(root / "LOGS" / "E4");
    std::ofstream(root / "LOGS" / "E4" / "notes.txt") << "not a protocol";

    const test::CommandOutput rebuild = Ctl("rebuild");
    ASSERT_EQ(rebuild.code, 0);
    // A protocol of 90 minutes has 95 lines, so two make 190; counting the unfinished tail would
    // give 191.
    EXPECT_NE(rebuild.out.find("2 protocols, 190 lines in sqlite:"), std::string::npos) << rebuild.out;
    EXPECT_TRUE(fs::exists(root / "SQLDatabase" / "Protokolle.sqlite"));

    // The end is the start plus the minutes: 10:15 and 90 minutes give 11:45. This row comes first
    // because it starts on the 12th, the other on the 20th; sorted by path text, E12 would precede
    // E3.
    const std::string rowA =
        "LOGS/E3/E3_121226_101500.XLS\t3\t4711\t815\t7\t2026-12-12 10:15:00\t2026-12-12 11:45:00\t90\t69\n";
    const std::string rowB =
        "LOGS/E12/E12_201226_101500.XLS\t12\t77\t815\t7\t2026-12-20 10:15:00\t2026-12-20 11:45:00\t90\t69\n";
    // Dates are taken in German and ISO form, and options given together must all match. A search
    // without a hit prints nothing and still exits with 0.
    struct Case {
        std::string options;
        std::string out;
    } cases[] = {
        {"", rowA + rowB},
        {"--batch 77", rowB},
        {"--installation 3", rowA},
        {"--from 13.12.2026", rowB},
        {"--from 2026-12-01 --to 2026-12-19 --program 7 --product 815", rowA},
        {"--program 8", ""},
    };
    for (const Case& c : cases) {
        const test::CommandOutput find = Ctl("find " + c.options);
        EXPECT_EQ(find.code, 0) << c.options;
        EXPECT_EQ(find.out, c.out) << c.options;
    }
    // The rebuild again doubles nothing.
    ASSERT_EQ(Ctl("rebuild").code, 0);
    EXPECT_EQ(Ctl("find").out, rowA + rowB);
}

TEST_F(DbCommandTest, BadInputIsAUsageErrorWithTheReason) {
    // Code 2 means the arguments were refused, while a database that cannot be opened gives 1.
    // February 30 is well formed but not in the calendar.
    struct Case {
        std::string args;
        int code;
        std::string message;
    } cases[] = {
        {"find --from 2026-02-30", 2, "no date"},
        {"find --batch '1 OR 1=1'", 2, "--batch"},
        {"find --db 'mysql://u@h/d'", 2, "unknown database"},
        {"rebuild --db 'postgresql://u:pw@127.0.0.1:39099/d'", 2, "password does not belong"},
    };
    for (const Case& c : cases) {
        const test::CommandOutput out = Ctl(c.args, " 2>&1");
        EXPECT_EQ(out.code, c.code) << c.args << ": " << out.out;
        EXPECT_NE(out.out.find(c.message), std::string::npos) << c.args << ": " << out.out;
    }
}

// A database that cannot be opened is a failure with the reason, not an empty list.
TEST_F(DbCommandTest, ADatabaseThatCannotBeOpenedFails) {
    // SQLite can create a missing file but not a missing folder, so this open is sure to fail.
    const fs::path folder = dir.Path() / "no-such-folder" / "p.sqlite";
    const test::CommandOutput out = Ctl("find --db " + test::Quoted("sqlite:" + folder.string()), " 2>&1");
    EXPECT_EQ(out.code, 1) << out.out;
    EXPECT_NE(out.out.find("cannot open sqlite:"), std::string::npos) << out.out;
}

// Without --db the commands use the database chosen on the database page: here the network
// server named in the last-status block, where nothing listens.
TEST_F(DbCommandTest, WithoutDbTheDatabaseChosenOnThePageIsUsed) {
    const DataPaths paths(root, dir.Path() / "TOSMAN");
    // An ofstream creates no folders, so they must exist before the files are written.
    fs::create_directories(paths.Status());
    fs::create_directories(paths.Cfg());
    LastStatus status;
    status.SetDefaults(paths);
    status.SetText(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars, u"kalvent@127.0.0.1:40190/werk");
    // The temporary stream closes at the end of this statement, so the block is on disk before
    // kalventctl starts.
    std::ofstream(paths.LastStatusFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(status.Bytes().data()),
               static_cast<std::streamsize>(status.Bytes().size()));
    // Only the second flag differs from the choice written further down, and it decides between
    // server and local file.
    ASSERT_TRUE(WriteDatabaseChoice(DatabaseChoicePath(paths), {true, true}, nullptr));

    const test::CommandOutput out = Ctl("find", " 2>&1");
    EXPECT_EQ(out.code, 1) << out.out;
    EXPECT_NE(out.out.find("postgresql://kalvent@127.0.0.1:40190/werk"), std::string::npos) << out.out;
    // An unreachable server must not lead to a silent switch to the local file.
    EXPECT_FALSE(fs::exists(root / "SQLDatabase" / "Protokolle.sqlite"));

    // The local column chosen: the local file.
    ASSERT_TRUE(WriteDatabaseChoice(DatabaseChoicePath(paths), {true, false}, nullptr));
    EXPECT_EQ(Ctl("rebuild").code, 0);
    EXPECT_TRUE(fs::exists(root / "SQLDatabase" / "Protokolle.sqlite"));
}

}  // namespace
}  // namespace kalvent
