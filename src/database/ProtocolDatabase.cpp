/*
 * Keeps protocol lines and one summary row per protocol in SQL tables, on SQLite or Postgres. The
 * public methods open a transaction or a read on the shared connection, and the nested Queries
 * class runs most of the statements inside it. Store groups incoming lines by protocol, adds those
 * that are new and rebuilds the summary from what is then stored, while Replace swaps in whole
 * copies with a summary it is given. Statements prepared for full batches live as long as the
 * connection, so hooks set in the constructor make the tables after opening and drop the
 * statements before closing.
 */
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
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "database/DatabaseConnection.h"
#include "database/DatabaseSchema.h"
#include "database/SqliteLineWriter.h"
#include "protocols/ProtocolLine.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short. An empty
// std::string still has a non-null data pointer, so it is bound as an empty text and not as NULL,
// which the start_time <> '' test in Find counts on.
QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Copies the bytes and leaves them undecoded, so a line that is not valid UTF-8 is stored just as
// it was written.
QByteArray Bytes(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A missing value becomes a null that still has the integer type, so it is stored as NULL and
// stays distinct from 0.
template <typename T>
QVariant Number(const std::optional<T>& value) {
    return value ? QVariant(static_cast<qlonglong>(*value)) : QVariant(QMetaType::fromType<qlonglong>());
}

template <typename T>
std::optional<T> NumberOrNone(const QVariant& value) {
    // Must come before the conversion: toLongLong turns NULL into 0, and a batch without a number
    // would then read as batch 0.
    if (value.isNull())
        return std::nullopt;
    return static_cast<T>(value.toLongLong());
}

}  // namespace

// The statements on the protocol tables, on the connection they are given. The INSERT of a full
// statement's lines and SQLite's own writer are prepared once per connection: Drop lets them go
// when the connection closes.
class ProtocolDatabase::Queries {
  public:
    // Holds only a reference, so the connection must outlive every call that runs a statement.
    explicit Queries(DatabaseConnection& connection) : c_(connection) {}

    // Both tables there; the connection is closed afterwards, so the next use makes them.
    bool LookForTables(bool& found, std::string& error) {
        found = false;
        // With no SQLite file there can be no tables, so this is a success with found left false,
        // and nothing is opened that could make the file.
        if (c_.SqliteFileMissing())
            return true;
        if (!c_.Open(error, false))
            return false;
        const QStringList tables = c_.Db().tables(QSql::Tables);
        found = tables.contains(QStringLiteral("kalvent_protocols")) &&
                tables.contains(QStringLiteral("kalvent_protocol_lines"));
        c_.Close();
        return true;
    }

    // The tables and indexes that are missing.
    bool MakeTables(std::string& error) {
        // Stops at the first statement that fails. Running the list again is harmless, as each
        // statement makes only what is missing.
        for (const std::string& sql : CreateTableStatements(c_.Dialect())) {
            QSqlQuery q(c_.Db());
            if (!q.exec(Q(sql))) {
                error = "cannot create the tables in " + c_.Name() + ": " +
                        DatabaseConnection::Why(q.lastError());
                return false;
            }
        }
        return true;
    }

    // The row number of a protocol, making its row when it has none yet.
    bool ProtocolId(int installation, const std::string& file, qlonglong& id, std::string& error) {
        QSqlQuery insert(c_.Db());
        if (!c_.Prepare(
                insert,
                "INSERT INTO kalvent_protocols (installation, file) VALUES (?, ?) ON CONFLICT DO NOTHING",
                error))
            return false;
        insert.addBindValue(installation);
        insert.addBindValue(Q(file));
        if (!c_.Run(insert, error))
            return false;
        QSqlQuery select(c_.Db());
        if (!c_.Prepare(select, "SELECT id FROM kalvent_protocols WHERE installation = ? AND file = ?",
                        error))
            return false;
        select.addBindValue(installation);
        select.addBindValue(Q(file));
        if (!c_.Run(select, error))
            return false;
        if (!select.next()) {
            error = "the protocol row of " + file + " is missing in " + c_.Name();
            return false;
        }
        id = select.value(0).toLongLong();
        return true;
    }

    // Inserts the lines; inserted tells whether any of them was new.
    bool InsertLines(qlonglong id, const std::vector<LineRef>& lines, bool skipExisting, bool& inserted,
                     std::string& error) {
        // On SQLite the direct writer is used when the driver's handle can be had; otherwise the
        // Qt path below does the same work.
        if (SqliteLineWriter* writer = SqliteWriter()) {
            if (writer->Insert(id, lines, skipExisting, inserted, error))
                return true;
            error = "database error in " + c_.Name() + ": " + error;
            return false;
        }
        // The two kinds of INSERT differ in their text, so each has its own cached query for full
        // groups.
        std::optional<QSqlQuery>& full = skipExisting ? insertSkip_ : insertPlain_;
        for (std::size_t at = 0; at < lines.size(); at += kLinesPerStatement) {
            const int count = static_cast<int>(std::min<std::size_t>(kLinesPerStatement, lines.size() - at));
            // Declared outside the branches because q points into it until the statement has run.
            std::optional<QSqlQuery> partial;
            QSqlQuery* q = nullptr;
            if (count == kLinesPerStatement) {
                if (!full) {
                    full.emplace(c_.Db());
                    if (!c_.Prepare(*full, InsertLinesStatement(count, skipExisting), error)) {
                        // Without this a query that failed to prepare would stay in the cache and
                        // be taken for a ready one on the next call.
                        full.reset();
                        return false;
                    }
                }
                q = &*full;
            } else {
                partial.emplace(c_.Db());
                if (!c_.Prepare(*partial, InsertLinesStatement(count, skipExisting), error))
                    return false;
                q = &*partial;
            }
            for (int k = 0; k < count; ++k) {
                const LineRef& l = lines[at + static_cast<std::size_t>(k)];
                // Each line fills three placeholders counted from 0, so line k = 2 of the group
                // takes positions 6, 7 and 8. Binding by position overwrites the values a cached
                // query still has from its last run.
                q->bindValue(3 * k, id);
                q->bindValue(3 * k + 1, static_cast<qlonglong>(l.line));
                q->bindValue(3 * k + 2, Bytes(l.text));
            }
            if (!c_.Run(*q, error))
                return false;
            // A driver that cannot tell (-1) counts as new: the row is refreshed once more.
            if (q->numRowsAffected() != 0)
                inserted = true;
        }
        return true;
    }

    bool DeleteLines(qlonglong id, std::string& error) {
        QSqlQuery q(c_.Db());
        if (!c_.Prepare(q, "DELETE FROM kalvent_protocol_lines WHERE protocol = ?", error))
            return false;
        q.addBindValue(id);
        return c_.Run(q, error);
    }

    // Appends to lines without clearing it, so callers pass an empty vector. The ascending order
    // matters to Refresh, which puts data lines one behind the other as they come.
    bool StoredLines(qlonglong id, std::vector<std::pair<std::uint64_t, std::string>>& lines,
                     std::string& error) {
        QSqlQuery q(c_.Db());
        q.setForwardOnly(true);
        if (!c_.Prepare(q, "SELECT line, text FROM kalvent_protocol_lines WHERE protocol = ? ORDER BY line",
                        error))
            return false;
        q.addBindValue(id);
        if (!c_.Run(q, error))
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

    // The values are bound by position, so their order must follow the column list, with the id
    // last for the WHERE clause. Figures without a value overwrite older ones with NULL.
    bool UpdateRow(qlonglong id, const ProtocolSummary& s, std::string& error) {
        QSqlQuery q(c_.Db());
        if (!c_.Prepare(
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
        return c_.Run(q, error);
    }

    // Runs before the connection closes, because finalizing a statement needs its database still
    // open. The writer goes too, as it holds the raw handle of this connection; the next insert
    // fetches the handle of the new one.
    void Drop() {
        sqliteWriter_.reset();
        insertSkip_.reset();
        insertPlain_.reset();
    }

  private:
    // SQLite's own connection below Qt's, when Qt's driver hands it out (Debian's links the
    // system's SQLite, the one this library links too).
    SqliteLineWriter* SqliteWriter() {
        if (c_.Dialect() != SqlDialect::Sqlite)
            return nullptr;
        if (!sqliteWriter_) {
            const QVariant handle = c_.Db().driver()->handle();
            // The cast below is only valid for this exact type, so the type name is checked first.
            // The variant holds a sqlite3 pointer, and constData gives the address of that
            // pointer, hence the extra dereference.
            if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
                return nullptr;
            sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
            if (!db)
                return nullptr;
            sqliteWriter_ = std::make_unique<SqliteLineWriter>(db);
        }
        return sqliteWriter_.get();
    }

    DatabaseConnection& c_;
    std::optional<QSqlQuery> insertSkip_;
    std::optional<QSqlQuery> insertPlain_;
    std::unique_ptr<SqliteLineWriter> sqliteWriter_;
};

// The connection is declared first in the class and so is ready when Queries takes its reference.
// The hooks capture this, which holds because the object can be neither copied nor moved.
ProtocolDatabase::ProtocolDatabase(std::unique_ptr<DatabaseConnection> connection)
    : connection_(std::move(connection)), queries_(std::make_unique<Queries>(*connection_)) {
    connection_->WhenOpened([this](std::string& error) { return queries_->MakeTables(error); });
    connection_->BeforeClosing([this] { queries_->Drop(); });
}

// Members are destroyed in reverse order of declaration, so without the explicit reset queries_
// would be gone before the connection whose closing hook calls it.
ProtocolDatabase::~ProtocolDatabase() {
    // The connection closes first, while the statements prepared on it can still be dropped.
    connection_.reset();
}

std::string ProtocolDatabase::Name() const {
    return connection_->Name();
}

// The tables are also made here, not only by the opening hook, so the call has its effect on a
// connection that was already open, for instance after DropTables.
bool ProtocolDatabase::CreateTables(std::string& error) {
    return connection_->Open(error) && queries_->MakeTables(error);
}

bool ProtocolDatabase::Connect(bool& tablesFound, std::string& error) {
    return queries_->LookForTables(tablesFound, error);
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
    // Groups the lines so that each protocol needs one id look-up and at most one refresh per
    // call. The LineRefs only view the caller's texts, which stay in place until the transaction
    // is over.
    std::map<std::pair<int, std::string>, std::vector<LineRef>> protocols;
    for (const ProtocolLineCopy& l : lines) {
        // Checked before the transaction starts, so one bad line turns down the whole call with
        // nothing written. The upper limit is there because line numbers are bound as signed
        // 64-bit integers.
        if (l.installation < 1 || l.installation > 24 || l.file.empty() || l.line == 0 ||
            l.line > static_cast<std::uint64_t>(INT64_MAX)) {
            error = "line " + std::to_string(l.line) + " of installation " + std::to_string(l.installation) +
                    " (" + l.file + ") is no protocol line";
            return false;
        }
        protocols[{l.installation, l.file}].push_back({l.line, l.text});
    }
    DatabaseConnection& c = *connection_;
    Queries& queries = *queries_;
    return c.Transaction(
        [&](std::string& err) {
            for (const auto& [key, refs] : protocols) {
                qlonglong id = 0;
                bool inserted = false;
                if (!queries.ProtocolId(key.first, key.second, id, err) ||
                    !queries.InsertLines(id, refs, true, inserted, err))
                    return false;
                // When every line was already stored the row is current too, so sending the same
                // lines again does not read the whole protocol back.
                if (inserted && !queries.Refresh(id, key.first, key.second, err))
                    return false;
            }
            return true;
        },
        error);
}

bool ProtocolDatabase::Held(const std::vector<ProtocolFileKey>& files, std::vector<HeldLines>& held,
                            std::string& error) {
    DatabaseConnection& c = *connection_;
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
                // Ends the current result so the same prepared statement can run again for the
                // next file.
                q.finish();
                held.push_back(h);
            }
            return true;
        },
        error);
}

bool ProtocolDatabase::Replace(const std::vector<ProtocolFileCopy>& protocols, std::string& error) {
    DatabaseConnection& c = *connection_;
    Queries& queries = *queries_;
    return c.Transaction(
        [&](std::string& err) {
            std::vector<LineRef> refs;
            for (const ProtocolFileCopy& p : protocols) {
                qlonglong id = 0;
                bool inserted = false;
                refs.clear();
                for (std::size_t k = 0; k < p.lines.size(); ++k)
                    refs.push_back({k + 1, p.lines[k]});
                // The old lines have to go before the insert, which runs without skipping and
                // would fail on any number still there. Deleting also removes stored lines beyond
                // the end of a shorter copy.
                if (!queries.ProtocolId(p.summary.installation, p.summary.file, id, err) ||
                    !queries.DeleteLines(id, err) || !queries.InsertLines(id, refs, false, inserted, err) ||
                    !queries.UpdateRow(id, p.summary, err))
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
    // Must be filled in the same order as the placeholders are added: program 7 with product 12
    // gives "AND program = ? AND product = ?" and the values 7, 12.
    QVariantList values;
    if (search.installation) {
        sql += " AND installation = ?";
        values << *search.installation;
    }
    // An empty start time sorts before any date, so a search with only an end day would otherwise
    // return protocols that have no start.
    if (!search.from.empty() || !search.to.empty())
        sql += " AND start_time <> ''";
    if (!search.from.empty()) {
        sql += " AND start_time >= ?";
        values << Q(search.from + " 00:00:00");
    }
    // Both days count in full, as the times are compared as text: from and to on the same day
    // cover 00:00:00 to 23:59:59 of it.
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
    DatabaseConnection& c = *connection_;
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
                // The column numbers follow the SELECT list above, so a column added or moved
                // there has to be changed here as well.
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
    DatabaseConnection& c = *connection_;
    Queries& queries = *queries_;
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
            // An unknown protocol is a success with no lines; only a failing statement gives
            // false.
            return !q.next() || queries.StoredLines(q.value(0).toLongLong(), lines, err);
        },
        error);
}

std::unique_ptr<ProtocolDatabase> OpenDatabase(const std::string& url, const fs::path& dataRoot,
                                               std::string& error) {
    // Only a connection that cannot be set up from the url gives null, with the reason already in
    // error.
    std::unique_ptr<DatabaseConnection> connection = DatabaseConnection::ForUrl(url, dataRoot, error);
    if (!connection)
        return nullptr;
    return std::make_unique<ProtocolDatabase>(std::move(connection));
}

std::unique_ptr<ProtocolLineStore> OpenProtocolDatabase(const std::string& url, const fs::path& dataRoot,
                                                        std::string& error) {
    // Converts to the base pointer; the virtual destructor lets the owner delete the database
    // through it.
    return OpenDatabase(url, dataRoot, error);
}

}  // namespace kalvent
