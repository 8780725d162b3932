/*
 * Tests how the choice of protocol database is kept, changed and turned into a database to use,
 * and how the criteria text is saved. A choice is two flags, whether protocols are written and
 * whether they go to the network; it is stored in its own file and changed by ticking one of two
 * columns. The server name is kept apart from it, in the last status. Command line, choice and
 * server name together give the URL, where an empty one with writing switched on means the local
 * file.
 */
#include <gtest/gtest.h>

#include "core/TextCodec.h"
#include "reports/CriteriaFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "system/DatabasePageState.h"

namespace kalvent {
namespace {

TEST(DatabasePageState, TheChoiceReadsBackAsWrittenAndAMissingFileMeansNothingWritten) {
    test::TempDir dir;
    const auto path = dir.Path() / "Protokolldatenbank.txt";
    const DatabaseChoice none = ReadDatabaseChoice(path);
    EXPECT_FALSE(none.writeProtocols);
    EXPECT_FALSE(none.network);
    // All four pairs go through the same file, so each write must fully replace the one before.
    // The network flag is kept even while writing is off.
    for (const DatabaseChoice choice : {DatabaseChoice{true, true}, DatabaseChoice{true, false},
                                        DatabaseChoice{false, true}, DatabaseChoice{false, false}}) {
        ASSERT_TRUE(WriteDatabaseChoice(path, choice, nullptr));
        const DatabaseChoice back = ReadDatabaseChoice(path);
        EXPECT_EQ(back.writeProtocols, choice.writeProtocols);
        EXPECT_EQ(back.network, choice.network);
    }
}

struct UseCase {
    std::string commandLine;
    DatabaseChoice choice;
    std::u16string server;
    bool write;
    std::string url;
};

TEST(DatabasePageState, TheCommandLineComesFirstThenThePage) {
    const UseCase cases[] = {
        {"", {false, false}, u"", false, ""},
        {"", {true, false}, u"kalvent@plant:5432/kalvent2", true, ""},
        {"",
         {true, true},
         u" kalvent@plant:5432/kalvent2 ",
         true,
         "postgresql://kalvent@plant:5432/kalvent2"},
        {"", {true, true}, u"postgresql://a@b:1/c", true, "postgresql://a@b:1/c"},
        {"", {true, true}, u"", true, ""},              // no server named: the local file
        {"", {true, true}, u"\\sqlexpress", true, ""},  // the block's default names none either
        {"sqlite:/tmp/x.db", {false, true}, u"a@b:1/c", true, "sqlite:/tmp/x.db"},
    };
    for (const auto& c : cases) {
        const DatabaseUse use = ResolveDatabaseUse(c.commandLine, c.choice, c.server);
        EXPECT_EQ(use.write, c.write) << c.commandLine << " " << c.url;
        EXPECT_EQ(use.url, c.url);
    }
}

struct TickCase {
    DatabaseChoice before;
    bool networkColumn;
    bool ticked;
    DatabaseChoice after;
};

// The two columns share one choice, so ticking one unticks the other. Unticking acts only on the
// column that is chosen: with the network chosen, unticking the local column leaves {true, true}
// as it was.
TEST(DatabasePageState, OneColumnIsTickedAtATime) {
    const TickCase cases[] = {
        {{false, false}, true, true, {true, true}},     // network chosen
        {{true, true}, false, true, {true, false}},     // local replaces network
        {{true, false}, false, false, {false, false}},  // unticking the chosen one stops copying
        {{true, true}, false, false, {true, true}},     // unticking the other changes nothing
    };
    for (const auto& c : cases) {
        const DatabaseChoice after = ChoiceAfterTick(c.before, c.networkColumn, c.ticked);
        EXPECT_EQ(after.writeProtocols, c.after.writeProtocols);
        EXPECT_EQ(after.network, c.after.network);
        // A column just ticked must show as ticked; one just unticked shows a tick only if the
        // resulting choice still names it, which none of these cases does.
        EXPECT_EQ(ColumnTicked(after, c.networkColumn),
                  c.ticked || (c.after.writeProtocols && c.after.network == c.networkColumn));
        EXPECT_FALSE(ColumnTicked(after, true) && ColumnTicked(after, false));
    }
}

TEST(DatabasePageState, TablesOfTheNetworkColumnNeedAServerAndChangesNeedLevel3) {
    std::string url;
    EXPECT_FALSE(ColumnDatabaseUrl(true, u"  ", url));
    ASSERT_TRUE(ColumnDatabaseUrl(true, u"a@b:1/c", url));
    EXPECT_EQ(url, "postgresql://a@b:1/c");
    // The local column succeeds whatever the server text is, and clears the URL left over from the
    // call before.
    ASSERT_TRUE(ColumnDatabaseUrl(false, u"a@b:1/c", url));
    EXPECT_EQ(url, "");
    EXPECT_FALSE(DatabasePageEnabled(2));
    EXPECT_TRUE(DatabasePageEnabled(3));
}

// Blank text and the default \sqlexpress both count as no name, so the network column cannot be
// ticked with them. Only ticking that column is held back.
TEST(DatabasePageState, TheNetworkColumnIsTickedOnlyWithAServerNamed) {
    const struct {
        bool networkColumn;
        bool ticked;
        std::u16string server;
        bool allowed;
    } cases[] = {
        {true, true, u"", false},
        {true, true, u"   ", false},
        {true, true, u"\\sqlexpress", false},  // what LASTSTATUS_S holds until a name is given
        {true, true, u"kalvent@plant/kalvent2", true},
        {true, false, u"", true},  // unticking needs nothing
        {false, true, u"", true},  // the local file needs no name
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickAllowed(c.networkColumn, c.ticked, c.server), c.allowed)
            << c.networkColumn << c.ticked << ToUtf8(c.server);
    EXPECT_EQ(NetworkServerName(u" a@b:1/c "), u"a@b:1/c");
    EXPECT_EQ(NetworkServerName(u"\\sqlexpress"), u"");
}

TEST(DatabasePageState, TheServerNameIsWrittenToTheLastStatusAtOnce) {
    test::TestContext t;
    CreateFolderTree(t.ctx->paths);
    ASSERT_TRUE(SaveNetworkServer(*t.ctx, u"kalvent@plant:5432/kalvent2"));
    // A second context with folders of its own gets nothing but the copied file, so the name it
    // loads can only have come from disk, not from memory.
    test::TestContext later;
    std::filesystem::create_directories(later.ctx->paths.Status());
    std::filesystem::copy_file(t.ctx->paths.LastStatusFile(), later.ctx->paths.LastStatusFile());
    LoadLastStatus(*later.ctx);
    EXPECT_EQ(later.ctx->lastStatus.Text(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars),
              u"kalvent@plant:5432/kalvent2");
    EXPECT_TRUE(t.op.Messages().empty());
}

// Bad lines are reported but do not stop the save: the text is stored exactly as edited, faults
// included, so it can be corrected later.
TEST(CriteriaFile, SavedWithItsBadLinesNamedAndReadBack) {
    test::TempDir dir;
    const DataPaths paths(dir.Path(), dir.Path() / "lab");
    const auto path = CriteriaFilePath(paths);
    std::filesystem::create_directories(paths.Cfg());
    std::string text;
    ASSERT_TRUE(LoadCriteriaText(path, text));  // no file yet: empty
    EXPECT_EQ(text, "");
    const std::string edited = "# program target hold\n3 72 10\nfour 72 10\n5 70\n";
    std::vector<std::string> problems;
    ASSERT_TRUE(SaveCriteriaText(path, edited, problems, nullptr));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind("line 3", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("line 4", 0), 0u) << problems[1];
    ASSERT_TRUE(LoadCriteriaText(path, text));
    EXPECT_EQ(text, edited);
}

}  // namespace
}  // namespace kalvent
