// The connection to a PostgreSQL server names its encryption: prefer by default, require and
// verify-full when the database's name asks for them. Certificates are made with openssl here.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "database/ProtocolDatabase.h"
#include "support/PostgresServer.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using test::PostgresServer;

// Two ranges of fifty ports, 52500..52549 and 52550..52599, that must not overlap: both servers
// run at the same time for the rest of the program.
constexpr int kFirstPortSslOn = 52500;
constexpr int kLastPortSslOn = 52549;
constexpr int kFirstPortSslOff = 52550;
constexpr int kLastPortSslOff = 52599;

// True when openssl exits with 0. Its output is thrown away, so a failure shows only as false. The
// arguments go to the shell unquoted: a path among them must hold no blanks.
bool Openssl(const std::string& args) {
    return test::RunCommand("openssl " + args + " >/dev/null 2>&1").code == 0;
}

// A CA of its own (ca.pem), a server certificate it signed for 127.0.0.1 and localhost, and a
// second CA that signed nothing here.
bool MakeCertificates(const fs::path& folder) {
    const std::string f = folder.string() + "/";
    // -nodes leaves the keys without a passphrase; the server starts unattended and could not be
    // asked for one.
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it. verify-full compares the host connected to with the names listed here.
    std::ofstream(folder / "san.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    // The order matters: the last command signs server.csr from the third with ca.key from the
    // first. The chain stops at the first failure.
    return Openssl("req -x509 " + ec + "-keyout " + f + "ca.key -out " + f +
                   "ca.pem -days 2 -subj /CN=TestCA") &&
           Openssl("req -x509 " + ec + "-keyout " + f + "other.key -out " + f +
                   "other-ca.pem -days 2 -subj /CN=OtherCA") &&
           Openssl("req " + ec + "-keyout " + f + "server.key -out " + f +
                   "server.csr -subj /CN=localhost") &&
           Openssl("x509 -req -in " + f + "server.csr -CA " + f + "ca.pem -CAkey " + f +
                   "ca.key -CAcreateserial -out " + f + "server.pem -days 2 -extfile " + f + "san.ext");
}

// Two servers for the whole program: one with encryption, one without.
struct Servers {
    // Declared before the servers, hence destroyed after them: their files stay until both are
    // gone.
    test::TempDir folder;
    std::unique_ptr<PostgresServer> sslOn, sslOff;
    // Empty only when both servers run. Otherwise it holds the reason, and the pointers above may
    // be null, so it has to be looked at before they are used.
    std::string skip;

    Servers() {
        skip = PostgresServer::Unavailable();
        if (!skip.empty())
            return;
        const fs::path certs = folder.Path() / "certs";
        fs::create_directories(certs);
        if (!MakeCertificates(certs)) {
            skip = "openssl could not make the certificates";
            return;
        }
        // The server reads its key only when the key is its own and private.
        fs::permissions(certs / "server.key", fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace);
        PostgresServer::HandOver(certs / "server.key");
        sslOn = std::make_unique<PostgresServer>(folder.Path() / "on", kFirstPortSslOn, kLastPortSslOn);
        sslOff = std::make_unique<PostgresServer>(folder.Path() / "off", kFirstPortSslOff, kLastPortSslOff);
        // When the first server fails the second is not started; the message joins the errors of
        // both.
        if (!sslOn->Start({"ssl=on", "ssl_cert_file=" + (certs / "server.pem").string(),
                           "ssl_key_file=" + (certs / "server.key").string()}) ||
            !sslOff->Start({"ssl=off"}))
            skip = "PostgreSQL could not be started: " + sslOn->Error() + sslOff->Error();
    }

    fs::path Certificate(const char* name) const { return folder.Path() / "certs" / name; }
};

// Built on the first call and kept until the program ends. A failed start is kept too, so later
// cases skip with the same reason instead of trying again.
Servers& SharedServers() {
    static Servers servers;
    return servers;
}

// Whether the server sees every connection that came over the network encrypted; asked over
// its local socket, which is never encrypted and is left out.
bool NetworkConnectionsEncrypted(const PostgresServer& server, int& count) {
    const QString name = QStringLiteral("ssl-check");
    bool encrypted = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        // libpq takes a host that begins with a slash as the folder of the server's socket; the
        // port then selects the socket file in it.
        db.setHostName(QString::fromStdString(server.SocketFolder().string()));
        db.setPort(server.Port());
        db.setUserName(QString::fromLatin1(PostgresServer::kUser));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            // bool_and over no rows is null, which coalesce turns into false. One encrypted
            // network connection gives 1 and true, one plain connection 1 and false, none 0 and
            // false.
            if (q.exec(
                    QStringLiteral("SELECT count(*), coalesce(bool_and(s.ssl), false) FROM pg_stat_ssl s "
                                   "JOIN pg_stat_activity a USING (pid) WHERE a.client_addr IS NOT NULL")) &&
                q.next()) {
                count = q.value(0).toInt();
                encrypted = q.value(1).toBool();
            }
        }
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of this name left when it is removed, hence the inner
    // block around both.
    QSqlDatabase::removeDatabase(name);
    return encrypted;
}

struct SslCase {
    // Becomes part of the test's name, so only letters and digits are used.
    const char* name;
    bool serverEncrypts;
    const char* query;   // after the database's name
    const char* caFile;  // put into the data root as its CA file, or null
    bool connects;
    const char* says;  // in the error when it does not connect
};

class DatabaseSsl : public ::testing::TestWithParam<SslCase> {};

TEST_P(DatabaseSsl, TheModeDecidesWhetherItConnects) {
    const SslCase& c = GetParam();
    Servers& servers = SharedServers();
    if (!servers.skip.empty())
        GTEST_SKIP() << servers.skip;
    PostgresServer& server = c.serverEncrypts ? *servers.sslOn : *servers.sslOff;
    test::TempDir dir;
    // A data root for each case, so that no CA file from one case is found by the next.
    const fs::path root = dir.Path() / "Kalvent";
    fs::create_directories(root / "CFG");
    std::ofstream(root / "CFG" / "Datenbank-Passwort.txt") << PostgresServer::kPassword << "\n";
    fs::permissions(root / "CFG" / "Datenbank-Passwort.txt", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    if (c.caFile)
        fs::copy_file(servers.Certificate(c.caFile), DatabaseCaFile(root));

    std::string error;
    // An empty query leaves the mode at its default. The object is expected even where the
    // connection will be refused: the refusal shows in Find below.
    std::unique_ptr<ProtocolDatabase> db = OpenDatabase(server.Url() + c.query, root, error);
    ASSERT_TRUE(db) << error;
    std::vector<ProtocolSummary> rows;
    const bool found = db->Find({}, rows, error);
    ASSERT_EQ(found, c.connects) << error;
    if (!c.connects) {
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        return;
    }
    int count = 0;
    // db is still open here, and its connection is the one counted. Connecting alone would not
    // tell whether prefer had fallen back to plain text.
    const bool encrypted = NetworkConnectionsEncrypted(server, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(encrypted, c.serverEncrypts);
}

// The same server certificate passes with ca.pem and fails with other-ca.pem, so only the CA
// decides there. The expected messages are the wording of OpenSSL and libpq.
INSTANTIATE_TEST_SUITE_P(
    Modes, DatabaseSsl,
    ::testing::Values(SslCase{"RequireIsEncrypted", true, "?sslmode=require", nullptr, true, ""},
                      SslCase{"PreferIsEncryptedWhenTheServerCan", true, "", nullptr, true, ""},
                      SslCase{"VerifyFullWithTheServersCa", true, "?sslmode=verify-full", "ca.pem", true, ""},
                      SslCase{"VerifyFullWithAnotherCaIsRefused", true, "?sslmode=verify-full",
                              "other-ca.pem", false, "certificate verify failed"},
                      SslCase{"RequireWithoutEncryptionIsRefused", false, "?sslmode=require", nullptr, false,
                              "server does not support SSL, but SSL was required"},
                      SslCase{"PreferConnectsWithoutEncryption", false, "", nullptr, true, ""}),
    [](const auto& c) { return std::string(c.param.name); });

// Needs no server, so it runs without PostgreSQL as well. Here OpenDatabase itself returns null,
// and the error names the CA file.
TEST(DatabaseSslName, VerifyFullWithoutCaFileIsRefusedBeforeConnecting) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(OpenDatabase("postgresql://u@127.0.0.1:5/db?sslmode=verify-full", dir.Path(), error));
    EXPECT_NE(error.find("Datenbank-CA.pem"), std::string::npos) << error;
}

}  // namespace
}  // namespace kalvent
