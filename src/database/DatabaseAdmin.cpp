/*
 * Serves the pages' requests on the protocol database. Each call gets its own database object from
 * OpenDatabase and returns false when there is none; the caller's error string is handed down for
 * the reason.
 */
#include "database/DatabaseAdmin.h"

#include "database/ProtocolDatabase.h"

namespace kalvent {

namespace {

// The comparison is by bytes and case-sensitive. An empty text is found in any string, so an empty
// search lists all the installation's files.
bool Holds(const std::string& value, std::string_view text) {
    return value.find(text) != std::string::npos;
}

// A number is matched by its decimal digits, so "23" finds 1234; an absent value matches nothing,
// not even an empty text.
template <typename Number>
bool Holds(const std::optional<Number>& value, std::string_view text) {
    return value && Holds(std::to_string(*value), text);
}

}  // namespace

bool DatabaseAdmin::CreateTables(const std::string& url, std::string& error) {
    auto db = OpenDatabase(url, dataRoot_, error);
    return db && db->CreateTables(error);
}

bool DatabaseAdmin::DropTables(const std::string& url, std::string& error) {
    auto db = OpenDatabase(url, dataRoot_, error);
    return db && db->DropTables(error);
}

bool DatabaseAdmin::Connect(const std::string& url, bool& tablesFound, std::string& error) {
    tablesFound = false;
    auto db = OpenDatabase(url, dataRoot_, error);
    if (!db)
        return false;
    return db->Connect(tablesFound, error);
}

bool DatabaseAdmin::FindProtocols(const std::string& url, int installation, std::string_view text,
                                  std::vector<std::string>& files, std::string& error) {
    auto db = OpenDatabase(url, dataRoot_, error);
    if (!db)
        return false;
    // The text may be any part of a number or a name, which no index serves: the installation's
    // protocols are fetched by the index and the text is matched here.
    ProtocolSearch search;
    search.installation = installation;
    std::vector<ProtocolSummary> rows;
    if (!db->Find(search, rows, error))
        return false;
    // The list is cleared only once the query has succeeded, so a failed search leaves the
    // caller's earlier results in place.
    files.clear();
    for (const auto& row : rows) {
        if (Holds(row.batch, text) || Holds(row.product, text) || Holds(row.program, text) ||
            Holds(row.file, text))
            files.push_back(row.file);
    }
    return true;
}

}  // namespace kalvent
