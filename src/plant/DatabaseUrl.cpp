/*
 * Turns the text that names a database into a DatabaseUrl, and a DatabaseUrl back into text.
 * ParseDatabaseUrl picks the kind by the prefix and gives the part after a PostgreSQL prefix to
 * ParsePostgres, which cuts it at separator characters and checks each piece. Parsing fills a
 * local value that is copied to the caller's url only on success, so a failure leaves url as it
 * was and sets error.
 */
#include "plant/DatabaseUrl.h"

#include <charconv>

namespace kalvent {

namespace {

constexpr std::string_view kSqlite = "sqlite:";
constexpr std::string_view kPostgres[] = {"postgresql://", "postgres://"};
constexpr std::string_view kSslModeParameter = "sslmode=";
// The accepted modes. Their spelling comes from SslModeName, but the error text in ParseSslMode
// lists them by hand, so a new mode has to be added in all three places.
constexpr DatabaseUrl::Ssl kSslModes[] = {DatabaseUrl::Ssl::Prefer, DatabaseUrl::Ssl::Require,
                                          DatabaseUrl::Ssl::VerifyFull};

// "?sslmode=MODE" after the database name; nothing else may follow it.
bool ParseSslMode(std::string_view query, DatabaseUrl::Ssl& ssl, std::string& error) {
    if (query.substr(0, kSslModeParameter.size()) == kSslModeParameter) {
        // Everything to the end counts as the mode, so require&x=1 equals no name and is refused.
        const std::string_view mode = query.substr(kSslModeParameter.size());
        for (DatabaseUrl::Ssl s : kSslModes) {
            if (mode == SslModeName(s)) {
                ssl = s;
                return true;
            }
        }
    }
    error =
        "after the database name only ?sslmode=prefer, ?sslmode=require or ?sslmode=verify-full may follow";
    return false;
}

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// User, database and host names are plain: nothing that a connection string, a shell or a log
// line would read as something else. PostgreSQL cuts identifiers at 63 bytes, DNS names at 253.
bool PlainName(std::string_view s, std::size_t maxSize = 63) {
    if (s.empty() || s.size() > maxSize)
        return false;
    for (char c : s) {
        if (!NameChar(c))
            return false;
    }
    return true;
}

// Checks length, characters and the presence of a colon, not the grouping of the digits. The colon
// rule refuses a bracketed IPv4 address.
bool Ipv6(std::string_view s) {
    if (s.size() < 2 || s.size() > 45)
        return false;
    for (char c : s) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != ':' && c != '.')
            return false;
    }
    return s.find(':') != std::string_view::npos;
}

// For app@db:5433/plant?sslmode=require the first slash splits off app@db:5433, the question mark
// splits plant from the mode, and the '@' and ':' then give user app, host db and port 5433. A
// second slash stays in the part after the first, where the checks refuse it.
bool ParsePostgres(std::string_view rest, DatabaseUrl& url, std::string& error) {
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        error = "the database name is missing (postgresql://USER@HOST:PORT/DATABASE)";
        return false;
    }
    std::string_view authority = rest.substr(0, slash);
    std::string_view database = rest.substr(slash + 1);
    DatabaseUrl::Ssl ssl = DatabaseUrl::Ssl::Prefer;
    if (const std::size_t question = database.find('?'); question != std::string_view::npos) {
        if (!ParseSslMode(database.substr(question + 1), ssl, error))
            return false;
        database = database.substr(0, question);
    }
    // The last '@' ends the user part, so a password that holds an '@' stays whole in it:
    // app:x@y@db gives app:x@y, and its colon leads to the password message.
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) {
        error = "the user is missing (postgresql://USER@HOST:PORT/DATABASE)";
        return false;
    }
    const std::string_view user = authority.substr(0, at);
    if (user.find(':') != std::string_view::npos) {
        error = "a password does not belong in the database name; put it into the password file";
        return false;
    }
    if (!PlainName(user)) {
        error = "the user name may hold only letters, digits, '_', '-' and '.'";
        return false;
    }
    authority = authority.substr(at + 1);
    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "the IPv6 address lacks its ']'";
            return false;
        }
        // Kept without the brackets; colons inside them are not taken as the port separator.
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!Ipv6(host)) {
            error = "the IPv6 address is not valid";
            return false;
        }
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "unexpected text after the IPv6 address";
                return false;
            }
            port = after.substr(1);
            if (port.empty()) {
                error = "the port is empty";
                return false;
            }
        }
    } else {
        // Without a colon, substr takes the whole text as the host. With two, as in db:54:32, the
        // port text is 54:32 and fails the number check.
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) {
                error = "the port is empty";
                return false;
            }
        }
        if (!PlainName(host, 253)) {
            error = "the host may hold only letters, digits, '-' and '.'";
            return false;
        }
    }
    // Stays at this value when no port is given; a colon with nothing after it has already been
    // refused.
    int number = 5432;
    if (!port.empty()) {
        // from_chars stops at the first character that does not fit the number, so 5432x leaves
        // end short and fails. 70000 converts but fails the range, and a number too large for int
        // sets ec.
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
            error = "the port must be a number from 1 to 65535";
            return false;
        }
    }
    if (!PlainName(database)) {
        error = "the database name may hold only letters, digits, '_', '-' and '.'";
        return false;
    }
    url.kind = DatabaseUrl::Kind::Postgres;
    url.user = std::string(user);
    url.host = std::string(host);
    url.port = number;
    url.database = std::string(database);
    url.ssl = ssl;
    return true;
}

}  // namespace

const char* SslModeName(DatabaseUrl::Ssl ssl) {
    switch (ssl) {
        case DatabaseUrl::Ssl::Require:
            return "require";
        case DatabaseUrl::Ssl::VerifyFull:
            return "verify-full";
        case DatabaseUrl::Ssl::Prefer:
            break;
    }
    return "prefer";
}

bool ParseDatabaseUrl(std::string_view text, DatabaseUrl& url, std::string& error) {
    DatabaseUrl parsed;
    // Empty text is valid and yields a default DatabaseUrl, replacing whatever url held.
    if (text.empty()) {
        url = parsed;
        return true;
    }
    if (text.substr(0, kSqlite.size()) == kSqlite) {
        const std::string_view path = text.substr(kSqlite.size());
        if (path.empty()) {
            error = "the SQLite file is missing (sqlite:PATH)";
            return false;
        }
        for (char c : path) {
            // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would
            // be negative there and count as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                error = "the SQLite file name holds a control character";
                return false;
            }
        }
        parsed.kind = DatabaseUrl::Kind::Sqlite;
        parsed.path = std::string(path);
        url = parsed;
        return true;
    }
    for (std::string_view scheme : kPostgres) {
        if (text.substr(0, scheme.size()) == scheme) {
            if (!ParsePostgres(text.substr(scheme.size()), parsed, error))
                return false;
            url = parsed;
            return true;
        }
    }
    error = "unknown database; use sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE";
    return false;
}

// Writes the port even if it was not given and leaves out sslmode when it is prefer: app@db/plant
// comes back as app@db:5432/plant.
std::string DescribeDatabaseUrl(const DatabaseUrl& url) {
    switch (url.kind) {
        case DatabaseUrl::Kind::LocalSqlite:
            return "the local database";
        case DatabaseUrl::Kind::Sqlite:
            return "sqlite:" + url.path;
        case DatabaseUrl::Kind::Postgres: {
            // Parsing removed the brackets; a colon marks IPv6 because PlainName lets none into
            // other hosts.
            const bool v6 = url.host.find(':') != std::string::npos;
            return "postgresql://" + url.user + "@" + (v6 ? "[" + url.host + "]" : url.host) + ":" +
                   std::to_string(url.port) + "/" + url.database +
                   (url.ssl == DatabaseUrl::Ssl::Prefer ? ""
                                                        : "?sslmode=" + std::string(SslModeName(url.ssl)));
        }
    }
    return {};
}

}  // namespace kalvent
