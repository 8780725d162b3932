#pragma once

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "database/DatabaseSchema.h"
#include "plant/DatabaseUrl.h"

class QSqlError;
class QSqlQuery;

namespace kalvent {

// One named Qt SQL connection: to a SQLite file, or to a PostgreSQL server with the password and
// the encryption asked for. It opens on first use and again after any failure, so a server that
// was down is used again as soon as it is back. Qt's SQL connections belong to the thread that
// opens them: making the object opens nothing, so it may be made anywhere, but use and destroy it
// on one thread.
class DatabaseConnection {
  public:
    // caFile: the CA certificate a verify-full connection checks the server's certificate with.
    DatabaseConnection(const DatabaseUrl& url, std::filesystem::path sqliteFile,
                       std::optional<std::string> password, std::filesystem::path caFile);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // The connection a database name stands for (DatabaseUrl.h lists the forms). Null with
    // the reason when the name is wrong, the password file is refused, verify-full has no CA file
    // or Qt lacks the driver; a server that cannot be reached is no reason here.
    static std::unique_ptr<DatabaseConnection> ForUrl(const std::string& url,
                                                      const std::filesystem::path& dataRoot,
                                                      std::string& error);

    // Work on every connection just opened, before its first use; when it fails, the connection
    // is closed again.
    void WhenOpened(std::function<bool(std::string& error)> setUp) { setUp_ = std::move(setUp); }
    // Work just before the connection closes: what was prepared on it must go first.
    void BeforeClosing(std::function<void()> drop) { drop_ = std::move(drop); }

    // "sqlite:/path" or "postgresql://user@host:port/db", for messages; never a password.
    std::string Name() const;
    SqlDialect Dialect() const { return dialect_; }
    // A SQLite file that is not there yet: opening the connection would make it.
    bool SqliteFileMissing() const;

    // Opens the connection when it is not open, with the work of WhenOpened unless told not to
    // (for a look at what is there).
    bool Open(std::string& error, bool setUp = true);
    void Close();
    QSqlDatabase Db() const { return QSqlDatabase::database(name_, false); }

    // Runs work between BEGIN and COMMIT; anything failing rolls all of it back and closes the
    // connection, so the next call starts on a fresh one (a restarted server leaves the old
    // connection dead).
    bool Transaction(const std::function<bool(std::string&)>& work, std::string& error);
    // Runs a search. A connection that was open may have died with a server that restarted
    // since: then the search is tried once more on a fresh one, so the user's search works
    // rather than failing once.
    bool Read(const std::function<bool(std::string&)>& work, std::string& error);

    bool Exec(const char* sql, std::string& error);
    bool Prepare(QSqlQuery& q, const std::string& sql, std::string& error);
    bool Run(QSqlQuery& q, std::string& error);

    // The reason Qt gives for a failure, never empty.
    static std::string Why(const QSqlError& e);

  private:
    QString Driver() const;

    DatabaseUrl url_;
    std::filesystem::path sqliteFile_;
    std::optional<std::string> password_;
    std::filesystem::path caFile_;
    SqlDialect dialect_;
    QString name_;
    std::function<bool(std::string&)> setUp_;
    std::function<void()> drop_;
};

}  // namespace kalvent
