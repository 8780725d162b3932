#include "database/ProtocolDatabase.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "database/DatabaseSchema.h"
#include "database/SqliteLineWriter.h"
#include "plant/DatabasePassword.h"
#include "platform/FileIo.h"
#include "platform/Utf8Path.h"
#include "protocols/ProtocolLine.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> connectionSerial{0};

QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QByteArray Bytes(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

template <typename T>
QVariant Number(const std::optional<T>& value) {
    return value ? QVariant(static_cast<qlonglong>(*value)) : QVariant(QMetaType::fromType<qlonglong>());
}

template <typename T>
std::optional<T> NumberOrNone(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return static_cast<T>(value.toLongLong());
}

// A value of the server library's connection string: quoted, with its quotes and backslashes
// escaped. The SQL module turns every ';' into a blank, so a value with one cannot be passed.
bool ConnectionValue(const std::string& text, QString& quoted) {
    if (text.find(';') != std::string::npos)
        return false;
    std::string q = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'')
            q += '\\';
        q += c;
    }
    quoted = Q(q + "'");
    return true;
}

std::string Why(const QSqlError& e) {
    const QString text = e.text().trimmed();
    return text.isEmpty() ? std::string("unknown database error") : text.toStdString();
}

}  // namespace

class ProtocolDatabase::Connection {
  public:
    Connection(const DatabaseUrl& url, fs::path sqliteFile, std::optional<std::string> password,
               fs::path caFile)
        : url_(url),
          sqliteFile_(std::move(sqliteFile)),
          password_(std::move(password)),
          caFile_(std::move(caFile)),
          dialect_(url.kind == DatabaseUrl::Kind::Postgres ? SqlDialect::Postgres : SqlDialect::Sqlite),
          name_(QStringLiteral("kalvent-protocols-%1").arg(++connectionSerial)) {}

    ~Connection() {
        Close();
        if (QSqlDatabase::contains(name_))
            QSqlDatabase::removeDatabase(name_);
    }

    std::string Name() const {
        return url_.kind == DatabaseUrl::Kind::Postgres ? DescribeDatabaseUrl(url_)
                                                        : "sqlite:" + PathToUtf8(sqliteFile_);
    }

    // Opens the connection when it is not open and makes the tables when missing (unless told not
    // to, for a look at what is there).
    bool Open(std::string& error, bool makeTables = true) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            return true;
        if (!db.isValid())
            db = QSqlDatabase::addDatabase(Driver(), name_);
        if (!db.isValid()) {
            error = "the Qt SQL driver " + Driver().toStdString() + " is not installed";
            return false;
        }
        if (dialect_ == SqlDialect::Sqlite) {
            db.setDatabaseName(Q(PathToUtf8(sqliteFile_)));
        } else {
            db.setHostName(Q(url_.host));
            db.setPort(url_.port);
            db.setDatabaseName(Q(url_.database));
            db.setUserName(Q(url_.user));
            db.setPassword(password_ ? Q(*password_) : QString());
            // A server that does not answer is a failed Store soon, not a queue that hangs. The
            // encryption is always named: left out, the server library's environment would choose.
            QString options =
                QStringLiteral("connect_timeout=5;sslmode=") + QString::fromLatin1(SslModeName(url_.ssl));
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
            for (const char* pragma : {"PRAGMA busy_timeout = 10000", "PRAGMA journal_mode = WAL",
                                       "PRAGMA synchronous = NORMAL"}) {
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
        if (makeTables && !MakeTables(error)) {
            Close();
            return false;
        }
        return true;
    }

    // Both tables there; the connection is closed afterwards, so the next use makes them.
    bool LookForTables(bool& found, std::string& error) {
        found = false;
        if (dialect_ == SqlDialect::Sqlite && !fs::exists(sqliteFile_))
            return true;
        if (!Open(error, false))
            return false;
        const QStringList tables = Db().tables(QSql::Tables);
        found = tables.contains(QStringLiteral("kalvent_protocols")) &&
                tables.contains(QStringLiteral("kalvent_protocol_lines"));
        Close();
        return true;
    }

    // The tables and indexes that are missing.
    bool MakeTables(std::string& error) {
        for (const std::string& sql : CreateTableStatements(dialect_)) {
            QSqlQuery q(Db());
            if (!q.exec(Q(sql))) {
                error = "cannot create the tables in " + Name() + ": " + Why(q.lastError());
                return false;
            }
        }
        return true;
    }

    void Close() {
        sqliteWriter_.reset();
        insertSkip_.reset();
        insertPlain_.reset();
        if (QSqlDatabase::contains(name_)) {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
    }

    QSqlDatabase Db() const { return QSqlDatabase::database(name_, false); }

    // Runs work between BEGIN and COMMIT; anything failing rolls all of it back and closes the
    // connection, so the next call starts on a fresh one (a restarted server leaves the old
    // connection dead).
    bool Transaction(const std::function<bool(std::string&)>& work, std::string& error) {
        if (!Open(error))
            return false;
        const bool sqlite = dialect_ == SqlDialect::Sqlite;
        bool ok = false;
        {
            QSqlDatabase db = Db();
            // IMMEDIATE takes the write lock at once, so two writers queue up on the busy time-out
            // instead of one failing when it upgrades its lock.
            if (sqlite ? !Exec("BEGIN IMMEDIATE", error) : !db.transaction()) {
                if (!sqlite)
                    error = "cannot start a transaction in " + Name() + ": " + Why(db.lastError());
                Close();
                return false;
            }
            if (work(error)) {
                ok = sqlite ? Exec("COMMIT", error) : db.commit();
                if (!ok && !sqlite)
                    error = "cannot commit to " + Name() + ": " + Why(db.lastError());
            }
            if (!ok) {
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

    // Runs a search. A connection that was open may have died with a server that restarted
    // since: then the search is tried once more on a fresh one, so the user's search works
    // rather than failing once.
    bool Read(const std::function<bool(std::string&)>& work, std::string& error) {
        const bool wasOpen = Db().isOpen();
        if (!Open(error))
            return false;
        if (work(error))
            return true;
        Close();
        if (!wasOpen || !Open(error))
            return false;
        if (work(error))
            return true;
        Close();
        return false;
    }

    bool Exec(const char* sql, std::string& error) {
        QSqlQuery q(Db());
        if (!q.exec(QString::fromLatin1(sql))) {
            error = std::string(sql) + " failed in " + Name() + ": " + Why(q.lastError());
            return false;
        }
        return true;
    }

    bool Run(QSqlQuery& q, std::string& error) {
        if (!q.exec()) {
            error = "database error in " + Name() + ": " + Why(q.lastError());
            return false;
        }
        return true;
    }

    bool Prepare(QSqlQuery& q, const std::string& sql, std::string& error) {
        if (!q.prepare(Q(sql))) {
            error = "database error in " + Name() + ": " + Why(q.lastError());
            return false;
        }
        return true;
    }

    // The row number of a protocol, making its row when it has none yet.
    bool ProtocolId(int installation, const std::string& file, qlonglong& id, std::string& error) {
        QSqlQuery insert(Db());
        if (!Prepare(
                insert,
                "INSERT INTO kalvent_protocols (installation, file) VALUES (?, ?) ON CONFLICT DO NOTHING",
                error))
            return false;
        insert.addBindValue(installation);
        insert.addBindValue(Q(file));
        if (!Run(insert, error))
            return false;
        QSqlQuery select(Db());
        if (!Prepare(select, "SELECT id FROM kalvent_protocols WHERE installation = ? AND file = ?", error))
            return false;
        select.addBindValue(installation);
        select.addBindValue(Q(file));
        if (!Run(select, error))
            return false;
        if (!select.next()) {
            error = "the protocol row of " + file + " is missing in " + Name();
            return false;
        }
        id = select.value(0).toLongLong();
        return true;
    }

    // Inserts the lines; inserted tells whether any of them was new.
    bool InsertLines(qlonglong id, const std::vector<LineRef>& lines, bool skipExisting, bool& inserted,
                     std::string& error) {
        if (SqliteLineWriter* writer = SqliteWriter()) {
            if (writer->Insert(id, lines, skipExisting, inserted, error))
                return true;
            error = "database error in " + Name() + ": " + error;
            return false;
        }
        std::optional<QSqlQuery>& full = skipExisting ? insertSkip_ : insertPlain_;
        for (std::size_t at = 0; at < lines.size(); at += kLinesPerStatement) {
            const int count = static_cast<int>(std::min<std::size_t>(kLinesPerStatement, lines.size() - at));
            std::optional<QSqlQuery> partial;
            QSqlQuery* q = nullptr;
            if (count == kLinesPerStatement) {
                if (!full) {
                    full.emplace(Db());
                    if (!Prepare(*full, InsertLinesStatement(count, skipExisting), error)) {
                        full.reset();
                        return false;
                    }
                }
                q = &*full;
            } else {
                partial.emplace(Db());
                if (!Prepare(*partial, InsertLinesStatement(count, skipExisting), error))
                    return false;
                q = &*partial;
            }
            for (int k = 0; k < count; ++k) {
                const LineRef& l = lines[at + static_cast<std::size_t>(k)];
                q->bindValue(3 * k, id);
                q->bindValue(3 * k + 1, static_cast<qlonglong>(l.line));
                q->bindValue(3 * k + 2, Bytes(l.text));
            }
            if (!Run(*q, error))
                return false;
            // A driver that cannot tell (-1) counts as new: the row is refreshed once more.
            if (q->numRowsAffected() != 0)
                inserted = true;
        }
        return true;
    }

    bool DeleteLines(qlonglong id, std::string& error) {
        QSqlQuery q(Db());
        if (!Prepare(q, "DELETE FROM kalvent_protocol_lines WHERE protocol = ?", error))
            return false;
        q.addBindValue(id);
        return Run(q, error);
    }

    bool StoredLines(qlonglong id, std::vector<std::pair<std::uint64_t, std::string>>& lines,
                     std::string& error) {
        QSqlQuery q(Db());
        q.setForwardOnly(true);
        if (!Prepare(q, "SELECT line, text FROM kalvent_protocol_lines WHERE protocol = ? ORDER BY line",
                     error))
            return false;
        q.addBindValue(id);
        if (!Run(q, error))
            return false;
        while (q.next()) {
            const QByteArray text = q.value(1).toByteArray();
            lines.emplace_back(static_cast<std::uint64_t>(q.value(0).toLongLong()),
                               std::string(text.constData(), static_cast<std::size_t>(text.size())));
        }
        return true;
    }

    // The protocol's row from its stored lines, read with the same rules as its file.
    bool Refresh(qlonglong id, int installation, const std::string& file, std::string& error) {
        std::vector<std::pair<std::uint64_t, std::string>> stored;
        if (!StoredLines(id, stored, error))
            return false;
        // The head lines keep their places (their numbers tell what they hold); the data lines
        // follow in order. A line still missing in the head stays empty until it arrives.
        ProtocolFileLines lines;
        lines.lines.resize(kProtocolHeadLines);
        for (auto& [number, text] : stored) {
            if (number <= static_cast<std::uint64_t>(kProtocolHeadLines))
                lines.lines[number - 1] = std::move(text);
            else
                lines.lines.push_back(std::move(text));
        }
        return UpdateRow(id, SummarizeBatch(installation, file, ReadBatch(lines)), error);
    }

    bool UpdateRow(qlonglong id, const ProtocolSummary& s, std::string& error) {
        QSqlQuery q(Db());
        if (!Prepare(
                q,
                "UPDATE kalvent_protocols SET batch_counter = ?, batch = ?, product = ?, program = ?, "
                "program_name = ?, start_time = ?, end_time = ?, data_lines = ?, core_max = ? WHERE id = ?",
                error))
            return false;
        q.addBindValue(Number(s.batchCounter));
        q.addBindValue(Number(s.batch));
        q.addBindValue(Number(s.product));
        q.addBindValue(Number(s.program));
        q.addBindValue(Q(s.programName));
        q.addBindValue(Q(s.start));
        q.addBindValue(Q(s.end));
        q.addBindValue(s.dataLines);
        q.addBindValue(Number(s.coreMax));
        q.addBindValue(id);
        return Run(q, error);
    }

    SqlDialect Dialect() const { return dialect_; }

  private:
    // SQLite's own connection below Qt's, when Qt's driver hands it out (Debian's links the
    // system's SQLite, the one this library links too).
    SqliteLineWriter* SqliteWriter() {
        if (dialect_ != SqlDialect::Sqlite)
            return nullptr;
        if (!sqliteWriter_) {
            const QVariant handle = Db().driver()->handle();
            if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
                return nullptr;
            sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
            if (!db)
                return nullptr;
            sqliteWriter_ = std::make_unique<SqliteLineWriter>(db);
        }
        return sqliteWriter_.get();
    }

    QString Driver() const {
        return dialect_ == SqlDialect::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    }

    DatabaseUrl url_;
    fs::path sqliteFile_;
    std::optional<std::string> password_;
    fs::path caFile_;
    SqlDialect dialect_;
    QString name_;
    // The INSERT of a full statement's lines, prepared once per connection.
    std::optional<QSqlQuery> insertSkip_;
    std::optional<QSqlQuery> insertPlain_;
    std::unique_ptr<SqliteLineWriter> sqliteWriter_;
};

ProtocolDatabase::ProtocolDatabase(const DatabaseUrl& url, fs::path sqliteFile,
                                   std::optional<std::string> password, fs::path caFile)
    : connection_(
          std::make_unique<Connection>(url, std::move(sqliteFile), std::move(password), std::move(caFile))) {}

ProtocolDatabase::~ProtocolDatabase() = default;

std::string ProtocolDatabase::Name() const {
    return connection_->Name();
}

bool ProtocolDatabase::CreateTables(std::string& error) {
    return connection_->Open(error) && connection_->MakeTables(error);
}

bool ProtocolDatabase::Connect(bool& tablesFound, std::string& error) {
    return connection_->LookForTables(tablesFound, error);
}

bool ProtocolDatabase::DropTables(std::string& error) {
    return connection_->Transaction(
        [this](std::string& err) {
            for (const std::string& sql : DropTableStatements()) {
                if (!connection_->Exec(sql.c_str(), err))
                    return false;
            }
            return true;
        },
        error);
}

bool ProtocolDatabase::Store(const std::vector<ProtocolLineCopy>& lines, std::string& error) {
    if (lines.empty())
        return true;
    std::map<std::pair<int, std::string>, std::vector<LineRef>> protocols;
    for (const ProtocolLineCopy& l : lines) {
        if (l.installation < 1 || l.installation > 24 || l.file.empty() || l.line == 0 ||
            l.line > static_cast<std::uint64_t>(INT64_MAX)) {
            error = "line " + std::to_string(l.line) + " of installation " + std::to_string(l.installation) +
                    " (" + l.file + ") is no protocol line";
            return false;
        }
        protocols[{l.installation, l.file}].push_back({l.line, l.text});
    }
    Connection& c = *connection_;
    return c.Transaction(
        [&](std::string& err) {
            for (const auto& [key, refs] : protocols) {
                qlonglong id = 0;
                bool inserted = false;
                if (!c.ProtocolId(key.first, key.second, id, err) ||
                    !c.InsertLines(id, refs, true, inserted, err))
                    return false;
                if (inserted && !c.Refresh(id, key.first, key.second, err))
                    return false;
            }
            return true;
        },
        error);
}

bool ProtocolDatabase::Held(const std::vector<ProtocolFileKey>& files, std::vector<HeldLines>& held,
                            std::string& error) {
    Connection& c = *connection_;
    return c.Read(
        [&](std::string& err) {
            held.clear();
            QSqlQuery q(c.Db());
            q.setForwardOnly(true);
            if (!c.Prepare(
                    q,
                    "SELECT COUNT(l.line), MAX(l.line) FROM kalvent_protocols p JOIN "
                    "kalvent_protocol_lines l ON l.protocol = p.id WHERE p.installation = ? AND p.file = ?",
                    err))
                return false;
            for (const ProtocolFileKey& f : files) {
                q.bindValue(0, f.installation);
                q.bindValue(1, Q(f.file));
                if (!c.Run(q, err))
                    return false;
                HeldLines h;
                if (q.next()) {
                    h.count = static_cast<std::uint64_t>(q.value(0).toLongLong());
                    h.last = static_cast<std::uint64_t>(q.value(1).toLongLong());  // NULL: none
                }
                q.finish();
                held.push_back(h);
            }
            return true;
        },
        error);
}

bool ProtocolDatabase::Replace(const std::vector<ProtocolFileCopy>& protocols, std::string& error) {
    Connection& c = *connection_;
    return c.Transaction(
        [&](std::string& err) {
            std::vector<LineRef> refs;
            for (const ProtocolFileCopy& p : protocols) {
                qlonglong id = 0;
                bool inserted = false;
                refs.clear();
                for (std::size_t k = 0; k < p.lines.size(); ++k)
                    refs.push_back({k + 1, p.lines[k]});
                if (!c.ProtocolId(p.summary.installation, p.summary.file, id, err) ||
                    !c.DeleteLines(id, err) || !c.InsertLines(id, refs, false, inserted, err) ||
                    !c.UpdateRow(id, p.summary, err))
                    return false;
            }
            return true;
        },
        error);
}

bool ProtocolDatabase::Find(const ProtocolSearch& search, std::vector<ProtocolSummary>& rows,
                            std::string& error) {
    // The statement is put together from fixed pieces, one per field asked for; the values
    // themselves are always bound.
    std::string sql =
        "SELECT file, installation, batch_counter, batch, product, program, program_name, start_time, "
        "end_time, data_lines, core_max FROM kalvent_protocols WHERE 1 = 1";
    QVariantList values;
    if (search.installation) {
        sql += " AND installation = ?";
        values << *search.installation;
    }
    if (!search.from.empty() || !search.to.empty())
        sql += " AND start_time <> ''";
    if (!search.from.empty()) {
        sql += " AND start_time >= ?";
        values << Q(search.from + " 00:00:00");
    }
    if (!search.to.empty()) {
        sql += " AND start_time <= ?";
        values << Q(search.to + " 23:59:59");
    }
    if (search.program) {
        sql += " AND program = ?";
        values << *search.program;
    }
    if (search.batch) {
        sql += " AND batch = ?";
        values << static_cast<qlonglong>(*search.batch);
    }
    if (search.product) {
        sql += " AND product = ?";
        values << static_cast<qlonglong>(*search.product);
    }
    sql += " ORDER BY start_time, installation, file";
    Connection& c = *connection_;
    return c.Read(
        [&](std::string& err) {
            rows.clear();
            QSqlQuery q(c.Db());
            q.setForwardOnly(true);
            if (!c.Prepare(q, sql, err))
                return false;
            for (const QVariant& v : values)
                q.addBindValue(v);
            if (!c.Run(q, err))
                return false;
            while (q.next()) {
                ProtocolSummary s;
                s.file = q.value(0).toString().toStdString();
                s.installation = q.value(1).toInt();
                s.batchCounter = NumberOrNone<int>(q.value(2));
                s.batch = NumberOrNone<long long>(q.value(3));
                s.product = NumberOrNone<long long>(q.value(4));
                s.program = NumberOrNone<int>(q.value(5));
                s.programName = q.value(6).toString().toStdString();
                s.start = q.value(7).toString().toStdString();
                s.end = q.value(8).toString().toStdString();
                s.dataLines = q.value(9).toInt();
                s.coreMax = NumberOrNone<int>(q.value(10));
                rows.push_back(std::move(s));
            }
            return true;
        },
        error);
}

bool ProtocolDatabase::Lines(int installation, const std::string& file,
                             std::vector<std::pair<std::uint64_t, std::string>>& lines, std::string& error) {
    Connection& c = *connection_;
    return c.Read(
        [&](std::string& err) {
            lines.clear();
            QSqlQuery q(c.Db());
            if (!c.Prepare(q, "SELECT id FROM kalvent_protocols WHERE installation = ? AND file = ?", err))
                return false;
            q.addBindValue(installation);
            q.addBindValue(Q(file));
            if (!c.Run(q, err))
                return false;
            return !q.next() || c.StoredLines(q.value(0).toLongLong(), lines, err);
        },
        error);
}

fs::path DatabaseCaFile(const fs::path& dataRoot) {
    return dataRoot / "CFG" / "Datenbank-CA.pem";
}

fs::path LocalDatabaseFile(const fs::path& dataRoot) {
    return dataRoot / "SQLDatabase" / "Protokolle.sqlite";
}

std::unique_ptr<ProtocolDatabase> OpenDatabase(const std::string& url, const fs::path& dataRoot,
                                               std::string& error) {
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
        case DatabaseUrl::Kind::Sqlite:
            sqliteFile = PathFromUtf8(parsed.path);
            break;
        case DatabaseUrl::Kind::Postgres:
            if (!ReadDatabasePassword(DatabasePasswordFile(dataRoot / "CFG"), password, error))
                return nullptr;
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
    const QString driver =
        parsed.kind == DatabaseUrl::Kind::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        error = "the Qt SQL driver " + driver.toStdString() + " is not installed";
        return nullptr;
    }
    return std::make_unique<ProtocolDatabase>(parsed, std::move(sqliteFile), std::move(password),
                                              DatabaseCaFile(dataRoot));
}

std::unique_ptr<ProtocolLineStore> OpenProtocolDatabase(const std::string& url, const fs::path& dataRoot,
                                                        std::string& error) {
    return OpenDatabase(url, dataRoot, error);
}

}  // namespace kalvent
