/*
 * Filters a list of protocol names by a search text, matching either the name itself or, if a
 * database is given, what the database finds for the text. Hits from both are merged in the order
 * of the list, and a failed database search still leaves the name matches.
 */
#include "protocols/ProtocolPageSearch.h"

#include <algorithm>
#include <set>

namespace kalvent {

namespace {

// Folds ASCII letters only; an umlaut has to match in its own case.
char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Holds(std::string_view name, std::string_view text) {
    return std::search(name.begin(), name.end(), text.begin(), text.end(),
                       [](char a, char b) { return Folded(a) == Folded(b); }) != name.end();
}

std::string_view BaseName(std::string_view file) {
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

}  // namespace

ProtocolSearchResult SearchProtocols(const std::vector<std::string>& listed, std::string_view text,
                                     const ProtocolSearchSource& source) {
    ProtocolSearchResult result;
    if (text.empty()) {
        result.names = listed;
        return result;
    }
    std::set<std::string, std::less<>> found;
    if (source.database) {
        std::vector<std::string> files;
        std::string error;
        if (source.database->FindProtocols(source.url, source.installation, text, files, error)) {
            // Folders are dropped so that hits compare with the listed names; a hit that is not
            // listed never reaches the result.
            for (const std::string& file : files)
                found.emplace(BaseName(file));
        } else {
            result.databaseError = error.empty() ? std::string("database search failed") : error;
        }
    }
    for (const std::string& name : listed)
        if (Holds(name, text) || found.contains(name))
            result.names.push_back(name);
    return result;
}

}  // namespace kalvent
