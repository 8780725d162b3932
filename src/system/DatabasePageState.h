#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/DataPaths.h"

namespace kalvent {
class Context;
}

namespace kalvent {

// The database page's choices: whether every protocol line is copied to the protocol database,
// and whether that database is the local file or a server on the network. They are kept in
// CFG/Protokolldatenbank.txt; the network server's name stays in the last-status block where the
// page has always kept it.
struct DatabaseChoice {
    bool writeProtocols = false;
    bool network = false;
};

std::filesystem::path DatabaseChoicePath(const DataPaths& paths);
// A missing or unreadable file gives the defaults (nothing written, local file).
DatabaseChoice ReadDatabaseChoice(const std::filesystem::path& path);
bool WriteDatabaseChoice(const std::filesystem::path& path, const DatabaseChoice& choice, std::string* error);

// The network server as the page names it: the field's text without blanks at either end. The
// last-status block's default ("\\sqlexpress", from the days of another database program) names
// no server this program can reach and counts as no name.
std::u16string NetworkServerName(std::u16string_view stored);

// Keeps the network server's name in the last-status block and writes LASTSTATUS_S at once, so
// that a name typed on the page is not lost when the program does not end through ENDE. A failed
// write is told with the block file's message.
bool SaveNetworkServer(Context& ctx, std::u16string_view name);

// The database the page names: "" for the local file in SQLDatabase/ (the store's default), or
// "postgresql://" followed by the network server field (USER@HOST:PORT/DATABASE; a field that
// already starts with the scheme is taken as it is). Network with an empty field: "".
std::string ChosenDatabaseUrl(const DatabaseChoice& choice, std::u16string_view networkServer);

// What the running program does with protocol lines: a database named on the command line
// (--db) is written to whatever the page says, since naming it is asking for it; otherwise the
// page's check box decides and the page's database is used.
struct DatabaseUse {
    bool write = false;
    std::string url;
};
DatabaseUse ResolveDatabaseUse(const std::string& commandLineUrl, const DatabaseChoice& choice,
                               std::u16string_view networkServer);

// Every control of the page that changes something needs the change level.
bool DatabasePageEnabled(int userLevel);

// The page has a column per database, each with its "write protocols here" box: ticking one
// chooses that database and unticks the other; unticking the ticked one stops the copying.
bool ColumnTicked(const DatabaseChoice& choice, bool networkColumn);
DatabaseChoice ChoiceAfterTick(const DatabaseChoice& choice, bool networkColumn, bool ticked);
// Ticking the network column needs a server name: without one the protocols would go to a
// database the operator never named. Unticking is always allowed.
bool TickAllowed(bool networkColumn, bool ticked, std::u16string_view networkServer);

// The database a column's table buttons work on. False for the network column while no server
// is named: the tables must not land in the local file by mistake.
bool ColumnDatabaseUrl(bool networkColumn, std::u16string_view networkServer, std::string& url);

}  // namespace kalvent
