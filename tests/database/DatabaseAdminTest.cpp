// What the database page and the protocol page's search ask of the database, through the
// interface the desktop program gives them, on SQLite and on a PostgreSQL server of the test's own.
#include "DatabaseFixture.h"
#include "database/DatabaseAdmin.h"

namespace kalvent {
namespace {

using test::MadeProtocol;

class DatabaseAdminTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string skip;
        url = test::TestDatabaseUrl(GetParam(), root, dir.Path(), skip);
        if (url.empty())
            GTEST_SKIP() << skip;
    }

    std::vector<std::string> Found(int installation, std::string_view text) {
        std::vector<std::string> files;
        std::string error;
        EXPECT_TRUE(admin.FindProtocols(url, installation, text, files, error)) << error;
        return files;
    }

    test::TempDir dir;
    std::filesystem::path root = dir.Path() / "Kalvent";
    std::string url;
    DatabaseAdmin admin{root};
};

// Tables made and dropped from the page; the search finds an installation's protocols by any
// part of batch, product or program number or file name, and a text with SQL in it is only text.
TEST_P(DatabaseAdminTest, TablesAndSearch) {
    std::string error;
    ASSERT_TRUE(admin.DropTables(url, error)) << error;
    ASSERT_TRUE(admin.CreateTables(url, error)) << error;
    MadeProtocol a;
    MadeProtocol b;
    b.batch = 9001;
    b.product = 123;
    b.hour = 12;
    MadeProtocol other;
    other.installation = 4;
    {
        auto db = OpenDatabase(url, root, error);
        ASSERT_TRUE(db) << error;
        for (const MadeProtocol* p : {&a, &b, &other})
            ASSERT_TRUE(db->Store(test::Copies(*p), error)) << error;
    }
    EXPECT_EQ(Found(3, "471"), std::vector<std::string>{a.File()});
    EXPECT_EQ(Found(3, "12"), std::vector<std::string>({a.File(), b.File()}));  // file names hold "12"
    EXPECT_EQ(Found(3, "123"), std::vector<std::string>{b.File()});
    EXPECT_EQ(Found(4, "471"), std::vector<std::string>{other.File()});
    EXPECT_TRUE(Found(3, "' OR '1'='1").empty());

    ASSERT_TRUE(admin.DropTables(url, error)) << error;
    auto db = OpenDatabase(url, root, error);
    ASSERT_TRUE(db) << error;
    std::vector<ProtocolSummary> rows;
    ASSERT_TRUE(db->Find({}, rows, error)) << error;  // made afresh, empty
    EXPECT_TRUE(rows.empty());
}

// "Verbinden mit ...": the tables are looked for, never made; a local file is not made either.
TEST_P(DatabaseAdminTest, ConnectLooksForTheTablesAndMakesNothing) {
    std::string error;
    bool found = true;
    if (std::string(GetParam()) == "sqlite") {
        ASSERT_TRUE(admin.Connect(url, found, error)) << error;
        EXPECT_FALSE(found);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "test.sqlite"));
    }
    ASSERT_TRUE(admin.DropTables(url, error)) << error;
    ASSERT_TRUE(admin.Connect(url, found, error)) << error;
    EXPECT_FALSE(found);
    ASSERT_TRUE(admin.Connect(url, found, error)) << error;
    EXPECT_FALSE(found) << "a look made the tables";
    ASSERT_TRUE(admin.CreateTables(url, error)) << error;
    ASSERT_TRUE(admin.Connect(url, found, error)) << error;
    EXPECT_TRUE(found);
    // Nothing listens there: no connection, with the reason.
    EXPECT_FALSE(admin.Connect("postgresql://kalvent@127.0.0.1:40190/none", found, error));
    EXPECT_NE(error.find("cannot open postgresql://kalvent@127.0.0.1:40190/none"), std::string::npos)
        << error;
}

INSTANTIATE_TEST_SUITE_P(Databases, DatabaseAdminTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace kalvent
