#pragma once

#include <string>
#include <string_view>

namespace kalvent {

// Where the protocol database lives, as named on the command line or on the database page:
//   ""                                   the local SQLite file below the data root
//   "sqlite:PATH"                        a SQLite file of one's own choosing
//   "postgresql://USER@HOST:PORT/DATABASE"  a PostgreSQL server (the port may be left out),
//   "...DATABASE?sslmode=require"        the same, with the connection's encryption named:
//                                        prefer (the default: encrypted when the server can),
//                                        require (encrypted or not at all) or verify-full
//                                        (encrypted, and the server's certificate must be signed
//                                        by the CA of the CA file and name the host)
// A password never travels in the name: it would end up in shell histories, process lists and
// settings files. It comes from the password file (DatabasePassword.h) or the server's own
// authentication.
struct DatabaseUrl {
    enum class Kind { LocalSqlite, Sqlite, Postgres };
    enum class Ssl { Prefer, Require, VerifyFull };
    Kind kind = Kind::LocalSqlite;
    std::string path;  // Sqlite: the file, UTF-8
    std::string user;
    std::string host;  // a name, an IPv4 address or an IPv6 address without its brackets
    int port = 5432;
    std::string database;
    Ssl ssl = Ssl::Prefer;
};

// The name the server's libpq knows for the mode ("prefer", "require", "verify-full").
const char* SslModeName(DatabaseUrl::Ssl ssl);

// False with the reason in error when the text is no database name of the forms above.
bool ParseDatabaseUrl(std::string_view text, DatabaseUrl& url, std::string& error);

// The name again, for messages: never holds a password, because a URL never does.
std::string DescribeDatabaseUrl(const DatabaseUrl& url);

}  // namespace kalvent
