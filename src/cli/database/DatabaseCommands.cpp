/*
 * Rebuilds the protocol database from the protocol files and searches it, for the command line.
 * Both commands open the database through Open, from the --db value or else the plant's own
 * choice, and return 2 when that fails; later failures return 1. A rebuild is a journalled change:
 * the change begins before the first file is read, the outcome is noted while it is open, and End
 * receives the exit code.
 */
#include "cli/DatabaseCommands.h"

#include <cstdio>

#include "cli/JournalledChange.h"
#include "cli/TerminalText.h"
#include "core/Clock.h"
#include "core/StderrOperator.h"
#include "database/ProtocolRebuild.h"
#include "plant/Context.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "system/DatabasePageState.h"

namespace kalvent::cli {

namespace {

// Without --db, the database chosen on the database page: the network server named there when its
// column was chosen, else the local file.
std::string ConfiguredDatabase(const RuntimeSettings& settings) {
    StderrOperator op;
    SystemClock clock;
    Context ctx(settings, op, clock);
    // The server name passed below comes from the last-status block, so the block has to be loaded
    // first.
    LoadLastStatus(ctx);
    return ChosenDatabaseUrl(ReadDatabaseChoice(DatabaseChoicePath(ctx.paths)),
                             ctx.lastStatus.Text(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars));
}

// Null when the database cannot be opened; the reason is then already on stderr and the caller
// just returns its exit code. An empty db means that none was named.
std::unique_ptr<ProtocolDatabase> Open(const RuntimeSettings& settings, const std::string& db) {
    std::string error;
    const std::string url = db.empty() ? ConfiguredDatabase(settings) : db;
    std::unique_ptr<ProtocolDatabase> database = OpenDatabase(url, settings.dataRoot, error);
    if (!database)
        Err("kalventctl: %s\n", error);
    return database;
}

// What a rebuild says: the files passed over, then the counts; exit code 1 when anything failed.
int Rebuilt(ProtocolDatabase& database, bool ok, const RebuildResult& result, const std::string& error) {
    for (const std::string& file : result.unreadable)
        Err("kalventctl: cannot read protocol %s (passed over)\n", file);
    if (!ok) {
        Err("kalventctl: %s\n", error);
        return 1;
    }
    Out("%d protocols, %lld lines in %s\n", result.protocols, result.lines, database.Name());
    // Buffered output may fail only when it is flushed, for instance on a full disk; the counts
    // are then lost and the command must not report success.
    if (std::fflush(stdout) != 0)
        return 1;
    return result.unreadable.empty() ? 0 : 1;
}

}  // namespace

int RunDbRebuild(const RuntimeSettings& settings, const std::string& db) {
    std::unique_ptr<ProtocolDatabase> database = Open(settings, db);
    if (!database)
        return 2;
    StderrOperator op;
    SystemClock clock;
    Context ctx(settings, op, clock);
    JournalledChange journal(ctx);
    if (!journal.Begin())
        return 1;
    RebuildResult result;
    std::string error;
    const bool ok = RebuildFromFiles(*database, settings.dataRoot, result, error);
    // Noted for a failed rebuild as well, with the error as its outcome, and before End closes the
    // change.
    Note(ctx, JournalEvent("database rebuilt", 0, kServiceLevel)
                  .Set("database", database->Name())
                  .Set("protocols", result.protocols)
                  .Set("lines", result.lines)
                  .Set("outcome", ok ? "complete" : "failed: " + error));
    return journal.End(Rebuilt(*database, ok, result, error));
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
    // The tabs of a summary line separate its columns, hence KeepingTabs. A search without a match
    // prints nothing and still returns 0.
    for (const ProtocolSummary& row : rows)
        Out("%s\n", KeepingTabs(FromUtf8(SummaryLine(row))));
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kalvent::cli
