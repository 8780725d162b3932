#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ProtocolDatabaseAdmin.h"

namespace kalvent {

// Where the protocol page's search box looks: the protocol database when the program writes one
// and can ask it (batch, product and program numbers besides the name), the file names otherwise.
struct ProtocolSearchSource {
    ProtocolDatabaseAdmin* database = nullptr;  // null: file names only
    std::string url;
    int installation = 0;  // 1..24
};

struct ProtocolSearchResult {
    std::vector<std::string> names;  // the listed names that match, in list order
    std::string databaseError;       // the database failed; the names were searched instead
};

// The names of listed (protocol file names of one folder) that text finds: an empty text finds
// all; a name holding text (letters compared without case) is found; with a database, so is a
// protocol the database finds for text. Names the list does not hold are never added, so the
// search narrows what the page shows and nothing else.
ProtocolSearchResult SearchProtocols(const std::vector<std::string>& listed, std::string_view text,
                                     const ProtocolSearchSource& source);

}  // namespace kalvent
