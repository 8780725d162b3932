#include "shell/ProtocolCopyService.h"

#include "plant/JournalSetup.h"
#include "protocols/ProtocolCopyOpener.h"
#include "system/DatabasePageState.h"

namespace kalvent {

void ChooseProtocolDatabase(Context& ctx, const std::string& commandLineUrl) {
    const DatabaseUse use =
        ResolveDatabaseUse(commandLineUrl, ReadDatabaseChoice(DatabaseChoicePath(ctx.paths)),
                           ctx.lastStatus.Text(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars));
    ctx.databaseUrl = use.url;
    ctx.databaseWrite = use.write;
}

ProtocolCopyService::ProtocolCopyService(Context& ctx, ProtocolDatabaseOpener open)
    : ctx_(ctx), store_(std::move(open), ctx.databaseUrl, ctx.paths.Root()) {
    ProtocolLineQueueOptions options;
    options.backlog = ctx.paths.SqlDatabase() / "backlog";
    options.check =
        ProtocolCopyCheckOptions{ctx.paths.Root(), ctx.paths.SqlDatabase() / "copied-until", ctx.databaseUrl};
    // The record of what the database lacked and got from the files: after a kill, an outage or
    // a run without the copy, the journal tells when the copy was made whole again.
    options.repaired = [&ctx](const ProtocolCopyCheckResult& r) {
        Note(ctx, JournalEvent("database copy completed from protocols", 0, UserLevel(ctx))
                      .Set("protocols", static_cast<long long>(r.repaired))
                      .Set("lines", static_cast<long long>(r.lines)));
    };
    options.threadEnd = [this] { store_.Close(); };
    queue_ = std::make_unique<ProtocolLineQueue>(store_, ctx.op, std::move(options));
}

ProtocolCopyService::~ProtocolCopyService() = default;

AppendOpener ProtocolCopyService::Wrap(AppendOpener open) {
    return ProtocolCopyOpener(
        ctx_.paths.Root(), [queue = queue_.get()](ProtocolLineCopy line) { queue->Push(std::move(line)); },
        std::move(open));
}

}  // namespace kalvent
