/*
 * Opens, uses and recovers one Qt SQL connection to SQLite or PostgreSQL. ForUrl settles the file,
 * password and certificate without connecting; Transaction and Read then open the connection
 * themselves, while Exec, Prepare and Run need it open already. The Qt handle is not kept as a
 * member but looked up by name_ each time, so whether the connection is open is known to Qt alone.
 * A failed Transaction or Read closes the connection, which makes the next call start afresh.
 */
#include "database/DatabaseConnection.h"

#include <QtCore/QVariant>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <atomic>
#include <system_error>
#include <utility>

#include "database/DatabaseFiles.h"
#include "plant/DatabasePassword.h"
#include "platform/FileIo.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// Qt knows its connections by name, process-wide: each object gets one of its own.
std::atomic<unsigned> connectionSerial{0};

// A server that does not answer is a failed Store soon, not a queue that hangs.
constexpr const char* kConnectTimeout = "connect_timeout=5";

QString DriverName(SqlDialect dialect) {
    return dialect == SqlDialect::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

SqlDialect DialectOf(const DatabaseUrl& url) {
    return url.kind == DatabaseUrl::Kind::Postgres ? SqlDialect::Postgres : SqlDialect::Sqlite;
}

// A value of the server library's connection string: quoted, with its quotes and backslashes
// escaped. The SQL module turns every ';' into a blank, so a value with one cannot be passed.
bool ConnectionValue(const std::string& text, QString& quoted) {
    if (text.find(';') != std::string::npos)
        return false;
    std::string q = "'";
    for (char c : text) {
        // The path /a'b is passed as '/a\'b'.
        if (c == '\\' || c == '\'')
            q += '\\';
        q += c;
    }
    quoted = QString::fromStdString(q + "'");
    return true;
}

}  // namespace

DatabaseConnection::DatabaseConnection(const DatabaseUrl& url, fs::path sqliteFile,
                                       std::optional<std::string> password, fs::path caFile)
    : url_(url),
      sqliteFile_(std::move(sqliteFile)),
      password_(std::move(password)),
      caFile_(std::move(caFile)),
      dialect_(DialectOf(url)),
      name_(QStringLiteral("kalvent-protocols-%1").arg(++connectionSerial)) {}

// Close runs the BeforeClosing callback, so whatever that refers to must still exist here. Qt
// wants no query or handle left on a connection when it is removed, hence this order.
DatabaseConnection::~DatabaseConnection() {
    Close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

std::unique_ptr<DatabaseConnection> DatabaseConnection::ForUrl(const std::string& url,
                                                               const fs::path& dataRoot, std::string& error) {
    DatabaseUrl parsed;
    if (!ParseDatabaseUrl(url, parsed, error))
        return nullptr;
    fs::path sqliteFile;
    std::optional<std::string> password;
    switch (parsed.kind) {
        case DatabaseUrl::Kind::LocalSqlite:
            sqliteFile = LocalDatabaseFile(dataRoot);
            MakeFolder(dataRoot);
            MakeFolder(sqliteFile.parent_path());
            break;
        // Folders are made for the local database only; a path named in the URL is taken as it
        // stands.
        case DatabaseUrl::Kind::Sqlite:
            sqliteFile = PathFromUtf8(parsed.path);
            break;
        case DatabaseUrl::Kind::Postgres:
            if (!ReadDatabasePassword(DatabasePasswordFile(dataRoot / "CFG"), password, error))
                return nullptr;
            // Checking for the certificate here reports a missing one when the object is made, not
            // at the first connect. The error_code form makes a path that cannot be examined count
            // as missing instead of throwing.
            if (parsed.ssl == DatabaseUrl::Ssl::VerifyFull) {
                std::error_code ec;
                if (!fs::is_regular_file(DatabaseCaFile(dataRoot), ec)) {
                    error = "sslmode=verify-full needs the server's CA certificate in " +
                            PathToUtf8(DatabaseCaFile(dataRoot));
                    return nullptr;
                }
            }
            break;
    }
    const QString driver = DriverName(DialectOf(parsed));
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        error = "the Qt SQL driver " + driver.toStdString() + " is not installed";
        return nullptr;
    }
    return std::make_unique<DatabaseConnection>(parsed, std::move(sqliteFile), std::move(password),
                                                DatabaseCaFile(dataRoot));
}

std::string DatabaseConnection::Name() const {
    return url_.kind == DatabaseUrl::Kind::Postgres ? DescribeDatabaseUrl(url_)
                                                    : "sqlite:" + PathToUtf8(sqliteFile_);
}

bool DatabaseConnection::SqliteFileMissing() const {
    return dialect_ == SqlDialect::Sqlite && !fs::exists(sqliteFile_);
}

QString DatabaseConnection::Driver() const {
    return DriverName(dialect_);
}

std::string DatabaseConnection::Why(const QSqlError& e) {
    const QString text = e.text().trimmed();
    return text.isEmpty() ? std::string("unknown database error") : text.toStdString();
}

// An open connection returns at once, whatever setUp says: after opening with setUp false, the
// work of WhenOpened stays undone until the connection has been closed and opened again.
bool DatabaseConnection::Open(std::string& error, bool setUp) {
    // The false keeps Qt from opening the connection during the lookup, before its parameters are
    // set.
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        return true;
    // Close leaves the name registered, so the driver is added only the first time; the parameters
    // below are set again at every opening.
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(Driver(), name_);
    if (!db.isValid()) {
        error = "the Qt SQL driver " + Driver().toStdString() + " is not installed";
        return false;
    }
    if (dialect_ == SqlDialect::Sqlite) {
        db.setDatabaseName(QString::fromStdString(PathToUtf8(sqliteFile_)));
    } else {
        db.setHostName(QString::fromStdString(url_.host));
        db.setPort(url_.port);
        db.setDatabaseName(QString::fromStdString(url_.database));
        db.setUserName(QString::fromStdString(url_.user));
        db.setPassword(password_ ? QString::fromStdString(*password_) : QString());
        // The encryption is always named: left out, the server library's environment would choose.
        QString options = QString::fromLatin1(kConnectTimeout) + QStringLiteral(";sslmode=") +
                          QString::fromLatin1(SslModeName(url_.ssl));
        if (url_.ssl == DatabaseUrl::Ssl::VerifyFull) {
            QString ca;
            if (!ConnectionValue(PathToUtf8(caFile_), ca)) {
                error = "cannot open " + Name() + ": the CA file's path holds a ';'";
                return false;
            }
            options += QStringLiteral(";sslrootcert=") + ca;
        }
        db.setConnectOptions(options);
    }
    if (!db.open()) {
        error = "cannot open " + Name() + ": " + Why(db.lastError());
        db.close();
        return false;
    }
    if (dialect_ == SqlDialect::Sqlite) {
        // WAL lets a search read while the recorder's queue writes; a writer waits for the
        // other one instead of failing at once.
        for (const char* pragma :
             {"PRAGMA busy_timeout = 10000", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
            // The busy time-out is in milliseconds, so a writer waits up to 10 seconds. With WAL,
            // synchronous = NORMAL may lose the latest commits in a power cut but does not corrupt
            // the file.
            QSqlQuery q(db);
            if (!q.exec(QString::fromLatin1(pragma))) {
                error = "cannot set up " + Name() + ": " + Why(q.lastError());
                Close();
                return false;
            }
        }
    }
    if (dialect_ == SqlDialect::Postgres) {
        // The server's notices ("already exists, skipping") would go to stderr.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SET client_min_messages TO WARNING"))) {
            error = "cannot set up " + Name() + ": " + Why(q.lastError());
            Close();
            return false;
        }
    }
    // The callback runs when the connection already counts as open, so it can use Exec, and a call
    // to Open from inside it returns at once instead of recursing.
    if (setUp && setUp_ && !setUp_(error)) {
        Close();
        return false;
    }
    return true;
}

void DatabaseConnection::Close() {
    // This runs at every Close, even when nothing is open or an earlier Close has already run it,
    // so the callback must bear repeated calls.
    if (drop_)
        drop_();
    // Close may come before the first Open, when Qt does not know the name yet.
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
}

bool DatabaseConnection::Transaction(const std::function<bool(std::string&)>& work, std::string& error) {
    if (!Open(error))
        return false;
    const bool sqlite = dialect_ == SqlDialect::Sqlite;
    bool ok = false;
    {
        // The inner block lets go of this handle before the final Close.
        QSqlDatabase db = Db();
        // IMMEDIATE takes the write lock at once, so two writers queue up on the busy time-out
        // instead of one failing when it upgrades its lock.
        if (sqlite ? !Exec("BEGIN IMMEDIATE", error) : !db.transaction()) {
            // For SQLite, Exec has already filled in the error; Qt's own transaction call leaves
            // its reason in lastError.
            if (!sqlite)
                error = "cannot start a transaction in " + Name() + ": " + Why(db.lastError());
            Close();
            return false;
        }
        if (work(error)) {
            // SQLite's transaction was begun by a plain statement, so it is also ended by one, not
            // through Qt's commit.
            ok = sqlite ? Exec("COMMIT", error) : db.commit();
            if (!ok && !sqlite)
                error = "cannot commit to " + Name() + ": " + Why(db.lastError());
        }
        if (!ok) {
            // The rollback gets a string of its own, so that its failure cannot overwrite the
            // reason the transaction failed.
            std::string ignored;
            if (sqlite)
                Exec("ROLLBACK", ignored);
            else
                db.rollback();
        }
    }
    if (!ok)
        Close();
    return ok;
}

bool DatabaseConnection::Read(const std::function<bool(std::string&)>& work, std::string& error) {
    // This must be read before Open, which would make it true. A failure on a connection opened
    // just now is not retried, since a second fresh one would hardly differ.
    const bool wasOpen = Db().isOpen();
    if (!Open(error))
        return false;
    // work can run twice, also when the query itself is at fault, so it must start its results
    // anew each time.
    if (work(error))
        return true;
    // Without this Close, Open would find the dead connection still marked open and return it
    // unchanged.
    Close();
    if (!wasOpen || !Open(error))
        return false;
    if (work(error))
        return true;
    Close();
    return false;
}

bool DatabaseConnection::Exec(const char* sql, std::string& error) {
    QSqlQuery q(Db());
    if (!q.exec(QString::fromLatin1(sql))) {
        // The statement's text becomes part of the message, so it should hold nothing that must
        // not be shown.
        error = std::string(sql) + " failed in " + Name() + ": " + Why(q.lastError());
        return false;
    }
    return true;
}

// q must have been made on Db() of the open connection. A query kept for later use has to be
// dropped in the BeforeClosing callback and prepared again after reopening.
bool DatabaseConnection::Prepare(QSqlQuery& q, const std::string& sql, std::string& error) {
    if (!q.prepare(QString::fromStdString(sql))) {
        error = "database error in " + Name() + ": " + Why(q.lastError());
        return false;
    }
    return true;
}

// Executes what Prepare set up, with the values the caller has bound since.
bool DatabaseConnection::Run(QSqlQuery& q, std::string& error) {
    if (!q.exec()) {
        error = "database error in " + Name() + ": " + Why(q.lastError());
        return false;
    }
    return true;
}

}  // namespace kalvent
