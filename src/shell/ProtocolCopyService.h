#pragma once

#include <memory>
#include <string>

#include "plant/Context.h"
#include "platform/AppendFile.h"
#include "protocols/ProtocolLineQueue.h"
#include "protocols/ReopeningStore.h"

namespace kalvent {

// Decides which protocol database the program uses and whether it writes to it: --db
// (commandLineUrl) first, then the database page's choice. Sets ctx.databaseUrl/databaseWrite.
void ChooseProtocolDatabase(Context& ctx, const std::string& commandLineUrl);

// The copy of every protocol line into the protocol database while the program runs: the store,
// the queue with its backlog in SQLDatabase/backlog, and the opener that feeds the queue. Lives
// longer than the recorder that writes through it.
class ProtocolCopyService {
  public:
    ProtocolCopyService(Context& ctx, ProtocolDatabaseOpener open);
    ~ProtocolCopyService();
    ProtocolCopyService(const ProtocolCopyService&) = delete;
    ProtocolCopyService& operator=(const ProtocolCopyService&) = delete;

    // Protocols opened through the result are copied line by line into the queue.
    AppendOpener Wrap(AppendOpener open);

  private:
    Context& ctx_;
    ReopeningStore store_;
    std::unique_ptr<ProtocolLineQueue> queue_;
};

}  // namespace kalvent
