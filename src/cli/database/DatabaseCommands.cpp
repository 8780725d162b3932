#include "cli/DatabaseCommands.h"

#include <cstdio>

#include "cli/TerminalText.h"
#include "core/Clock.h"
#include "core/StderrOperator.h"
#include "database/ProtocolRebuild.h"
#include "plant/Context.h"
#include "plant/SettingsFiles.h"
#include "setup/DatabaseSetup.h"

namespace kalvent::cli {

namespace {

// Without --db, the database chosen on the database page: the network server named there when its
// column was chosen, else the local file.
std::string ConfiguredDatabase(const RuntimeSettings& settings) {
    StderrOperator op;
    SystemClock clock;
    Context ctx(settings, op, clock);
    LoadLastStatus(ctx);
    return ChosenDatabaseUrl(ReadDatabaseChoice(DatabaseChoicePath(ctx.paths)),
                             ctx.lastStatus.Text(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars));
}

std::unique_ptr<ProtocolDatabase> Open(const RuntimeSettings& settings, const std::string& db) {
    std::string error;
    const std::string url = db.empty() ? ConfiguredDatabase(settings) : db;
    std::unique_ptr<ProtocolDatabase> database = OpenDatabase(url, settings.dataRoot, error);
    if (!database)
        Err("kalventctl: %s\n", error);
    return database;
}

}  // namespace

int RunDbRebuild(const RuntimeSettings& settings, const std::string& db) {
    std::unique_ptr<ProtocolDatabase> database = Open(settings, db);
    if (!database)
        return 2;
    RebuildResult result;
    std::string error;
    const bool ok = RebuildFromFiles(*database, settings.dataRoot, result, error);
    for (const std::string& file : result.unreadable)
        Err("kalventctl: cannot read protocol %s (passed over)\n", file);
    if (!ok) {
        Err("kalventctl: %s\n", error);
        return 1;
    }
    Out("%d protocols, %lld lines in %s\n", result.protocols, result.lines, database->Name());
    if (std::fflush(stdout) != 0)
        return 1;
    return result.unreadable.empty() ? 0 : 1;
}

int RunDbFind(const RuntimeSettings& settings, const std::string& db, const ProtocolSearch& search) {
    std::unique_ptr<ProtocolDatabase> database = Open(settings, db);
    if (!database)
        return 2;
    std::vector<ProtocolSummary> rows;
    std::string error;
    if (!database->Find(search, rows, error)) {
        Err("kalventctl: %s\n", error);
        return 1;
    }
    for (const ProtocolSummary& row : rows)
        Out("%s\n", KeepingTabs(FromUtf8(SummaryLine(row))));
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kalvent::cli
