// Names of the protocol database as the command line and the database page take them.
#include <gtest/gtest.h>

#include "plant/DatabaseUrl.h"

namespace kalvent {
namespace {

TEST(DatabaseUrlTest, GoodNames) {
    using K = DatabaseUrl::Kind;
    // The expected parts of each name; parts that a kind does not use stay empty. The port is
    // 5432, PostgreSQL's usual one, whenever the name gives none, and that holds for SQLite names
    // too. Both "postgresql" and "postgres" are accepted, and the brackets around an IPv6 address
    // are not kept in host.
    struct Case {
        const char* text;
        K kind;
        const char* path;
        const char* user;
        const char* host;
        int port;
        const char* database;
    } cases[] = {
        {"", K::LocalSqlite, "", "", "", 5432, ""},
        {"sqlite:/var/lib/k/p.sqlite", K::Sqlite, "/var/lib/k/p.sqlite", "", "", 5432, ""},
        {"sqlite:relative dir/ä.db", K::Sqlite, "relative dir/ä.db", "", "", 5432, ""},
        {"postgresql://kalvent@db.plant.local:5433/protocols", K::Postgres, "", "kalvent", "db.plant.local",
         5433, "protocols"},
        {"postgresql://k_2@127.0.0.1/p-1", K::Postgres, "", "k_2", "127.0.0.1", 5432, "p-1"},
        {"postgres://u@[::1]:39001/d", K::Postgres, "", "u", "::1", 39001, "d"},
        {"postgresql://u@[fe80::1]/d", K::Postgres, "", "u", "fe80::1", 5432, "d"},
    };
    for (const Case& c : cases) {
        DatabaseUrl url;
        std::string error;
        ASSERT_TRUE(ParseDatabaseUrl(c.text, url, error)) << c.text << ": " << error;
        EXPECT_EQ(url.kind, c.kind) << c.text;
        EXPECT_EQ(url.path, c.path) << c.text;
        EXPECT_EQ(url.user, c.user) << c.text;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.database, c.database) << c.text;
    }
}

// Each bad name is refused with a reason that names what is wrong, and leaves the result as it was.
TEST(DatabaseUrlTest, BadNamesAreRefusedWithTheReason) {
    // The reason is only a fragment that the error must contain, so its wording may change around
    // it. Some cases sit right at a limit: port 65536 is one above the largest 16-bit number, and
    // port 0 is refused as well. A valid sslmode does not help a name whose database part is
    // empty.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"sqlite:", "file is missing"},
        {"sqlite:a\nb", "control character"},
        {"mysql://u@h/d", "unknown database"},
        {"/tmp/file.db", "unknown database"},
        {"postgresql://u@h", "database name is missing"},
        {"postgresql://h:5432/d", "user is missing"},
        {"postgresql://u:secret@h/d", "password does not belong"},
        {"postgresql://@h/d", "user name"},
        {"postgresql://u'1@h/d", "user name"},
        {"postgresql://u@/d", "host"},
        {"postgresql://u@h;rm -rf/d", "host"},
        {"postgresql://u@h:/d", "port is empty"},
        {"postgresql://u@h:0/d", "port"},
        {"postgresql://u@h:65536/d", "port"},
        {"postgresql://u@h:54x/d", "port"},
        {"postgresql://u@h:-1/d", "port"},
        {"postgresql://u@[::1/d", "']'"},
        {"postgresql://u@[zz]/d", "IPv6"},
        {"postgresql://u@[::1]x/d", "after the IPv6"},
        {"postgresql://u@h/", "database name"},
        {"postgresql://u@h/d; DROP TABLE x", "database name"},
        {"postgresql://u@h/d?sslmode=disable", "database name"},
        {"postgresql://u@h/d?sslmode=", "sslmode=verify-full"},
        {"postgresql://u@h/d?sslmode=require&sslrootcert=/tmp/x", "sslmode=verify-full"},
        {"postgresql://u@h/d?", "sslmode=require"},
        {"postgresql://u@h/?sslmode=require", "database name"},
    };
    for (const Case& c : cases) {
        DatabaseUrl url;
        // A mark to show that a refused name writes nothing into the result, so a caller can go on
        // using its former value.
        url.path = "kept";
        std::string error;
        EXPECT_FALSE(ParseDatabaseUrl(c.text, url, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(url.path, "kept") << c.text;
    }
}

// The encryption named after the database's name, and named again in its description unless it
// is the default.
TEST(DatabaseUrlTest, SslMode) {
    using S = DatabaseUrl::Ssl;
    struct Case {
        const char* text;
        S ssl;
        const char* described;
    } cases[] = {
        {"postgresql://u@h/d", S::Prefer, "postgresql://u@h:5432/d"},
        {"postgresql://u@h/d?sslmode=prefer", S::Prefer, "postgresql://u@h:5432/d"},
        {"postgresql://u@h:6/d?sslmode=require", S::Require, "postgresql://u@h:6/d?sslmode=require"},
        {"postgres://u@[::1]/d?sslmode=verify-full", S::VerifyFull,
         "postgresql://u@[::1]:5432/d?sslmode=verify-full"},
    };
    for (const Case& c : cases) {
        DatabaseUrl url;
        std::string error;
        ASSERT_TRUE(ParseDatabaseUrl(c.text, url, error)) << c.text << ": " << error;
        EXPECT_EQ(url.ssl, c.ssl) << c.text;
        // The query has to be cut off before the database name is taken, or the name would be
        // "d?sslmode=require".
        EXPECT_EQ(url.database, "d") << c.text;
        EXPECT_EQ(DescribeDatabaseUrl(url), c.described);
    }
}

TEST(DatabaseUrlTest, DescriptionNamesTheServerAndNeverAPassword) {
    DatabaseUrl url;
    std::string error;
    ASSERT_TRUE(ParseDatabaseUrl("postgresql://u@[::1]/d", url, error));
    // The host is held as "::1", so the description has to put the brackets back; without them the
    // port could not be told from the address.
    EXPECT_EQ(DescribeDatabaseUrl(url), "postgresql://u@[::1]:5432/d");
    // The same object is parsed into again, so the description shows that nothing of the server
    // before it remains.
    ASSERT_TRUE(ParseDatabaseUrl("sqlite:x.db", url, error));
    EXPECT_EQ(DescribeDatabaseUrl(url), "sqlite:x.db");
}

}  // namespace
}  // namespace kalvent
