#pragma once

#include <string>

#include "cli/CommandOptions.h"
#include "reports/ProtocolSearch.h"

namespace kalvent::cli {

// "db rebuild" and "db find" work on the protocol database and exist only in builds with Qt
// (KALVENT_HAVE_DATABASE). db is "" for the local database, else a name as DatabaseUrl.h takes.
int RunDbRebuild(const RuntimeSettings& settings, const std::string& db);
int RunDbFind(const RuntimeSettings& settings, const std::string& db, const ProtocolSearch& search);

}  // namespace kalvent::cli
