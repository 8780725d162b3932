// The protocol database on SQLite and on a PostgreSQL server of the test's own: storing copies
// of protocol lines, the rows they make, searches and the rebuild from the files.
#include <algorithm>
#include <random>

#include "DatabaseFixture.h"
#include "database/ProtocolRebuild.h"
#include "reports/ProtocolSummary.h"
#include "support/ProtocolFiles.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using test::MadeProtocol;

ProtocolSearch Search(std::optional<int> installation, std::string from, std::string to,
                      std::optional<int> program, std::optional<long long> batch,
                      std::optional<long long> product) {
    ProtocolSearch s;
    s.installation = installation;
    s.from = std::move(from);
    s.to = std::move(to);
    s.program = program;
    s.batch = batch;
    s.product = product;
    return s;
}

class ProtocolDatabaseTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string skip;
        url = test::TestDatabaseUrl(GetParam(), root, dir.Path(), skip);
        if (url.empty())
            GTEST_SKIP() << skip;
        std::string error;
        db = OpenDatabase(url, root, error);
        ASSERT_TRUE(db) << error;
        // Each test starts on empty tables, also on the shared server.
        ASSERT_TRUE(db->DropTables(error)) << error;
        ASSERT_TRUE(db->CreateTables(error)) << error;
    }

    std::vector<ProtocolSummary> Find(const ProtocolSearch& search) {
        std::vector<ProtocolSummary> rows;
        std::string error;
        EXPECT_TRUE(db->Find(search, rows, error)) << error;
        return rows;
    }

    std::vector<std::string> StoredTexts(const MadeProtocol& p) {
        std::vector<std::pair<std::uint64_t, std::string>> lines;
        std::string error;
        EXPECT_TRUE(db->Lines(p.installation, p.File(), lines, error)) << error;
        std::vector<std::string> texts;
        for (std::uint64_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].first, k + 1) << "line numbers run from 1 without gaps or doubles";
            texts.push_back(lines[k].second);
        }
        return texts;
    }

    test::TempDir dir;
    fs::path root = dir.Path() / "Kalvent";
    std::string url;
    std::unique_ptr<ProtocolDatabase> db;
};

// Lines arrive in pieces, some twice and out of order, as a queue sends them again after a
// failure: each line is one row, and the protocol's row holds the figures of all its lines.
TEST_P(ProtocolDatabaseTest, LinesStoredTwiceAreOneRowAndTheRowFollowsTheLines) {
    MadeProtocol p;
    p.minutes = 250;
    const std::vector<ProtocolLineCopy> all = test::Copies(p);
    std::string error;
    const std::vector<std::pair<std::size_t, std::size_t>> pieces{
        {0, 3}, {0, 7}, {100, 255}, {5, 120}, {250, 255}};
    for (const auto& [from, to] : pieces) {
        ASSERT_TRUE(db->Store({all.begin() + from, all.begin() + to}, error)) << error;
        const auto rows = Find({});
        ASSERT_EQ(rows.size(), 1u);
    }
    EXPECT_EQ(StoredTexts(p), p.Lines());
    const auto rows = Find({});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(
        SummaryLine(rows[0]),
        "LOGS/E3/E3_121226_101500.XLS\t3\t4711\t815\t7\t2026-12-12 10:15:00\t2026-12-12 14:25:00\t250\t69");
    EXPECT_EQ(rows[0].programName, "Kochschinken");
    EXPECT_EQ(rows[0].batchCounter.value_or(-1), 1);
}

// The head may come after data lines (a resent backlog): the row is right once it is there.
TEST_P(ProtocolDatabaseTest, TheRowIsRightWhicheverLinesCameFirst) {
    MadeProtocol p;
    p.minutes = 12;
    std::vector<ProtocolLineCopy> all = test::Copies(p);
    std::reverse(all.begin(), all.end());
    std::string error;
    for (const ProtocolLineCopy& line : all)
        ASSERT_TRUE(db->Store({line}, error)) << error;
    const auto rows = Find({});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(
        SummaryLine(rows[0]),
        "LOGS/E3/E3_121226_101500.XLS\t3\t4711\t815\t7\t2026-12-12 10:15:00\t2026-12-12 10:27:00\t12\t69");
}

// What the copy check asks before it reads a file: how many of its lines are there, up to which.
TEST_P(ProtocolDatabaseTest, HeldTellsHowManyLinesOfEachFileAreStored) {
    MadeProtocol p;
    p.minutes = 6;
    const std::vector<ProtocolLineCopy> all = test::Copies(p);
    std::string error;
    ASSERT_TRUE(db->Store({all[0], all[1], all[2], all[4], all[4]}, error)) << error;
    std::vector<HeldLines> held;
    ASSERT_TRUE(
        db->Held({{p.installation, p.File()}, {p.installation + 1, p.File()}, {p.installation, "LOGS/x"}},
                 held, error))
        << error;
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].count, 4u);
    EXPECT_EQ(held[0].last, 5u);
    for (std::size_t k : {1, 2}) {
        EXPECT_EQ(held[k].count, 0u) << k;
        EXPECT_EQ(held[k].last, 0u) << k;
    }
}

// A batch with a line that cannot be stored stores nothing at all.
TEST_P(ProtocolDatabaseTest, AllOrNone) {
    MadeProtocol a, b;
    b.installation = 4;
    std::vector<ProtocolLineCopy> lines = test::Copies(a);
    std::vector<ProtocolLineCopy> more = test::Copies(b);
    more.back().line = 0;
    lines.insert(lines.end(), more.begin(), more.end());
    std::string error;
    EXPECT_FALSE(db->Store(lines, error));
    EXPECT_NE(error.find("no protocol line"), std::string::npos) << error;
    EXPECT_TRUE(Find({}).empty());
    EXPECT_TRUE(StoredTexts(a).empty());
}

// Quotes, semicolons and SQL in names and numbers are data, stored and found as they are; the
// line bytes come back byte for byte (ISO 8859-1, a zero byte of a damaged line).
TEST_P(ProtocolDatabaseTest, NamesWithQuotesOrSqlAreStoredAsData) {
    MadeProtocol p;
    // A zero byte ends the name, as in a damaged head.
    const char name[] = "Schinken'); DROP TABLE kalvent_protocols; -- \"K\xf6nig\"\0";
    p.name = std::string(name, sizeof name - 1);
    p.minutes = 3;
    std::vector<ProtocolLineCopy> lines = test::Copies(p);
    for (ProtocolLineCopy& l : lines)
        l.file = "LOGS/E3/E3_'x'; DELETE FROM kalvent_protocol_lines; --.XLS";
    lines.push_back({3, lines[0].file, 9, std::string("bad\0line' OR '1'='1", 19)});
    std::string error;
    ASSERT_TRUE(db->Store(lines, error)) << error;
    ProtocolSearch search;
    search.batch = 4711;
    const auto rows = Find(search);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].file, lines[0].file);
    EXPECT_EQ(rows[0].programName, "Schinken'); DROP TABLE kalvent_protocols; -- \"K\xc3\xb6nig\"?");
    std::vector<std::pair<std::uint64_t, std::string>> stored;
    ASSERT_TRUE(db->Lines(3, lines[0].file, stored, error)) << error;
    ASSERT_EQ(stored.size(), 9u);
    EXPECT_EQ(stored[1].second, lines[1].text);
    EXPECT_EQ(stored[8].second, std::string("bad\0line' OR '1'='1", 19));
}

TEST_P(ProtocolDatabaseTest, FindByEachField) {
    MadeProtocol a;  // installation 3, 12.12.2026, program 7, batch 4711, product 815
    MadeProtocol b = a;
    b.installation = 5;
    b.day = 13;
    b.program = 8;
    b.batch = 4712;
    MadeProtocol c = a;
    c.year = 2027;
    c.month = 1;
    c.day = 2;
    c.product = 999;
    MadeProtocol d = a;  // no usable start
    d.hour = 99;
    d.installation = 6;
    std::string error;
    for (const MadeProtocol* p : {&a, &b, &c, &d})
        ASSERT_TRUE(db->Store(test::Copies(*p), error)) << error;
    struct Case {
        ProtocolSearch search;
        std::vector<std::string> files;
    } cases[] = {
        {Search({}, "", "", {}, {}, {}), {d.File(), a.File(), b.File(), c.File()}},  // unknown starts first
        {Search(5, "", "", {}, {}, {}), {b.File()}},
        {Search({}, "2026-12-13", "", {}, {}, {}), {b.File(), c.File()}},
        {Search({}, "", "2026-12-13", {}, {}, {}), {a.File(), b.File()}},
        {Search({}, "2026-12-12", "2026-12-12", {}, {}, {}), {a.File()}},
        {Search({}, "2027-01-03", "", {}, {}, {}), {}},
        {Search({}, "", "", 7, {}, {}), {d.File(), a.File(), c.File()}},
        {Search({}, "", "", {}, 4712, {}), {b.File()}},
        {Search({}, "", "", {}, {}, 999), {c.File()}},
        {Search(3, "", "", 7, {}, 815), {a.File()}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> files;
        for (const ProtocolSummary& r : Find(k.search))
            files.push_back(r.file);
        EXPECT_EQ(files, k.files) << "installation " << k.search.installation.value_or(0) << " from "
                                  << k.search.from << " to " << k.search.to << " program "
                                  << k.search.program.value_or(0);
    }
}

// The rebuild from the files gives the rows and lines the recorder's copies gave, and doing it
// again changes nothing.
TEST_P(ProtocolDatabaseTest, RebuildFromTheFilesGivesTheSameRows) {
    std::vector<MadeProtocol> made(6);
    for (std::size_t k = 0; k < made.size(); ++k) {
        made[k].installation = 1 + static_cast<int>(k % 3) * 11;
        made[k].day = 1 + static_cast<int>(k);
        made[k].batch = 100 + static_cast<long long>(k);
        made[k].minutes = 40 * static_cast<int>(k);
        made[k].Write(root);
    }
    std::vector<ProtocolLineCopy> copies;
    for (const MadeProtocol& p : made) {
        const auto c = test::Copies(p);
        copies.insert(copies.end(), c.begin(), c.end());
    }
    std::shuffle(copies.begin(), copies.end(), std::mt19937(17));
    std::string error;
    for (std::size_t at = 0; at < copies.size(); at += 37)
        ASSERT_TRUE(
            db->Store({copies.begin() + at, copies.begin() + std::min(at + 37, copies.size())}, error))
            << error;
    const std::string recorded = test::Everything(*db);
    ASSERT_EQ(Find({}).size(), made.size());

    RebuildResult result;
    ASSERT_TRUE(RebuildFromFiles(*db, root, result, error)) << error;
    EXPECT_EQ(result.protocols, 6);
    EXPECT_TRUE(result.unreadable.empty());
    EXPECT_EQ(test::Everything(*db), recorded);
    ASSERT_TRUE(RebuildFromFiles(*db, root, result, error)) << error;
    EXPECT_EQ(test::Everything(*db), recorded);

    ASSERT_TRUE(db->DropTables(error)) << error;
    ASSERT_TRUE(db->CreateTables(error)) << error;
    EXPECT_TRUE(Find({}).empty());
    ASSERT_TRUE(RebuildFromFiles(*db, root, result, error)) << error;
    EXPECT_EQ(test::Everything(*db), recorded);
}

INSTANTIATE_TEST_SUITE_P(Databases, ProtocolDatabaseTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace kalvent
