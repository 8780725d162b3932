// The protocol database on a PostgreSQL server that goes away and comes back, the password file,
// and kalventctl db against the server.
#include <chrono>
#include <thread>

#include "DatabaseFixture.h"
#include "database/ProtocolRebuild.h"
#include "support/RunCommand.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using test::MadeProtocol;

class PostgresServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string skip;
        server = test::SharedPostgres(skip);
        if (!server)
            GTEST_SKIP() << skip;
        test::WritePasswordFile(root, test::PostgresServer::kPassword);
    }

    std::unique_ptr<ProtocolDatabase> Open() {
        std::string error;
        auto db = OpenDatabase(server->Url(), root, error);
        EXPECT_TRUE(db) << error;
        return db;
    }

    // The shared server's tables, emptied for this test.
    std::unique_ptr<ProtocolDatabase> OpenEmpty() {
        auto db = Open();
        std::string error;
        if (db && (!db->DropTables(error) || !db->CreateTables(error))) {
            ADD_FAILURE() << error;
            db.reset();
        }
        return db;
    }

    test::TempDir dir;
    fs::path root = dir.Path() / "Kalvent";
    test::PostgresServer* server = nullptr;
};

// The server stops in the middle of a batch: Store fails while it is down and the caller keeps
// the lines and tries again; once it is back every line is there exactly once, and a rebuild
// from the files gives the very same rows.
TEST_F(PostgresServerTest, ServerStoppedDuringABatchLosesAndDoublesNothing) {
    auto db = OpenEmpty();
    ASSERT_TRUE(db);
    std::string error;
    MadeProtocol p;
    p.minutes = 120;
    p.Write(root);
    const std::vector<ProtocolLineCopy> all = test::Copies(p);
    int failures = 0;
    std::vector<ProtocolLineCopy> pending;
    for (std::size_t k = 0; k < all.size(); ++k) {
        pending.push_back(all[k]);
        if (k == 40)
            server->Stop();
        if (k == 70) {
            ASSERT_TRUE(server->Start()) << server->Error();
        }
        // The queue sends what it holds every few lines; what fails stays pending. The last
        // piece of a send that failed half-way may have been sent before: that doubles nothing.
        if (k % 4 == 3 || k + 1 == all.size()) {
            if (db->Store(pending, error)) {
                pending.clear();
            } else {
                ++failures;
                EXPECT_EQ(error.find(test::PostgresServer::kPassword), std::string::npos) << error;
            }
        }
    }
    EXPECT_TRUE(pending.empty());
    EXPECT_GT(failures, 0) << "the server was down for a while";
    std::vector<std::pair<std::uint64_t, std::string>> stored;
    ASSERT_TRUE(db->Lines(p.installation, p.File(), stored, error)) << error;
    ASSERT_EQ(stored.size(), all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        EXPECT_EQ(stored[k].first, k + 1);
        EXPECT_EQ(stored[k].second, all[k].text);
    }
    const std::string recorded = test::Everything(*db);

    const test::CommandOutput rebuild =
        test::RunCommand(std::string(KALVENTCTL_BIN) + " --data-root " + test::Quoted(root.string()) +
                         " db rebuild --db " + test::Quoted(server->Url()) + " 2>&1");
    ASSERT_EQ(rebuild.code, 0) << rebuild.out;
    EXPECT_EQ(rebuild.out.find(test::PostgresServer::kPassword), std::string::npos);
    EXPECT_EQ(test::Everything(*db), recorded);

    const test::CommandOutput find =
        test::RunCommand(std::string(KALVENTCTL_BIN) + " --data-root " + test::Quoted(root.string()) +
                         " db find --batch 4711 --db " + test::Quoted(server->Url()));
    ASSERT_EQ(find.code, 0);
    EXPECT_EQ(
        find.out,
        "LOGS/E3/E3_121226_101500.XLS\t3\t4711\t815\t7\t2026-12-12 10:15:00\t2026-12-12 12:15:00\t120\t69\n");
}

// A search on a connection that the server's restart killed works at once on a fresh one.
TEST_F(PostgresServerTest, SearchAfterAServerRestart) {
    auto db = OpenEmpty();
    ASSERT_TRUE(db);
    std::string error;
    ASSERT_TRUE(db->Store(test::Copies(MadeProtocol{}), error)) << error;
    server->Stop();
    std::vector<ProtocolSummary> rows;
    EXPECT_FALSE(db->Find({}, rows, error));
    ASSERT_TRUE(server->Start()) << server->Error();
    ASSERT_TRUE(db->Find({}, rows, error)) << error;
    EXPECT_EQ(rows.size(), 1u);
    server->Stop();
    ASSERT_TRUE(server->Start()) << server->Error();
    ASSERT_TRUE(db->Find({}, rows, error)) << error;
    EXPECT_EQ(rows.size(), 1u);
}

// A password file others may read is refused before any connection; a wrong password is
// refused by the server; neither message shows the password.
TEST_F(PostgresServerTest, PasswordFileAndWrongPassword) {
    test::WritePasswordFile(root, test::PostgresServer::kPassword,
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    std::string error;
    EXPECT_FALSE(OpenDatabase(server->Url(), root, error));
    EXPECT_NE(error.find("other users"), std::string::npos) << error;
    EXPECT_EQ(error.find(test::PostgresServer::kPassword), std::string::npos) << error;

    test::WritePasswordFile(root, "wrong-Secret");
    auto db = Open();
    ASSERT_TRUE(db);
    error.clear();
    EXPECT_FALSE(db->Store(test::Copies(MadeProtocol{}), error));
    EXPECT_NE(error.find("cannot open postgresql://kalvent@127.0.0.1:"), std::string::npos) << error;
    EXPECT_EQ(error.find("wrong-Secret"), std::string::npos) << error;
}

}  // namespace
}  // namespace kalvent
