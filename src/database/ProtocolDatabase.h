#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/DatabaseFiles.h"
#include "plant/DatabaseUrl.h"
#include "protocols/ProtocolLineStore.h"
#include "reports/ProtocolSearch.h"
#include "reports/ProtocolSummary.h"

namespace kalvent {

class DatabaseConnection;

// A protocol read from its file, to be put into the database in place of what it held of it.
struct ProtocolFileCopy {
    ProtocolSummary summary;
    std::vector<std::string> lines;  // the file's complete lines from line 1, bytes as written
};

// The protocol database: a table of protocols (one row per protocol file with its head and
// figures) and a table of their lines, keyed by installation, file and line number. The files
// stay the record; the database is an index and a copy, so it can always be built again from
// them.
//
// A ProtocolDatabase connects on first use and again after any failure (DatabaseConnection), and
// makes the tables on every fresh connection. Making the object opens nothing, so it may be made
// anywhere, but use and destroy it on one thread (the recorder's queue has its own).
// Every statement is fixed text with bound values; nothing from outside ever becomes SQL.
class ProtocolDatabase final : public ProtocolLineStore {
  public:
    explicit ProtocolDatabase(std::unique_ptr<DatabaseConnection> connection);
    ~ProtocolDatabase() override;
    ProtocolDatabase(const ProtocolDatabase&) = delete;
    ProtocolDatabase& operator=(const ProtocolDatabase&) = delete;

    // The tables and their indexes; existing ones are kept. Done on every connection anyway.
    bool CreateTables(std::string& error);
    // Connects and looks for both tables, making nothing (a SQLite file that does not exist is
    // connected, without tables, and stays missing). The connection is closed again.
    bool Connect(bool& tablesFound, std::string& error);
    // Drops both tables with everything in them.
    bool DropTables(std::string& error);

    // All lines or none, in one transaction; a line already there is kept as it is. The row of
    // each protocol touched is brought up to date from all its stored lines.
    bool Store(const std::vector<ProtocolLineCopy>& lines, std::string& error) override;

    // One indexed look-up per file, all on one statement.
    bool Held(const std::vector<ProtocolFileKey>& files, std::vector<HeldLines>& held,
              std::string& error) override;

    // Replaces the lines and the row of each protocol by the copies, all in one transaction.
    bool Replace(const std::vector<ProtocolFileCopy>& protocols, std::string& error);

    // Protocols matching every field given, ordered by start, installation and file.
    bool Find(const ProtocolSearch& search, std::vector<ProtocolSummary>& rows, std::string& error);

    // The stored lines of one protocol from line 1 (bytes as written); empty when it has none.
    bool Lines(int installation, const std::string& file,
               std::vector<std::pair<std::uint64_t, std::string>>& lines, std::string& error);

    // "sqlite:/path" or "postgresql://user@host:port/db", for messages; never a password.
    std::string Name() const;

  private:
    class Queries;
    std::unique_ptr<DatabaseConnection> connection_;
    std::unique_ptr<Queries> queries_;
};

// The store the recorder's queue writes to. url: "" (the local SQLite file in
// <dataRoot>/SQLDatabase/), "sqlite:PATH" or "postgresql://USER@HOST:PORT/DATABASE" with the
// password from <dataRoot>/CFG/Datenbank-Passwort.txt when that file exists. Null with the
// reason when the name is wrong, the password file is refused or verify-full has no CA file; a server that
// cannot be reached is no reason here, Store reports it (and succeeds once it is back).
std::unique_ptr<ProtocolDatabase> OpenDatabase(const std::string& url, const std::filesystem::path& dataRoot,
                                               std::string& error);
std::unique_ptr<ProtocolLineStore> OpenProtocolDatabase(const std::string& url,
                                                        const std::filesystem::path& dataRoot,
                                                        std::string& error);

}  // namespace kalvent
