#pragma once

#include <string>

#include "journal/JournalEvent.h"
#include "plant/Context.h"

namespace kalvent {

// Starts the event journal of the plant (<data root>/LOGS/JOURNAL, key CFG/journal.key). A
// journal that cannot be written is told once with the protocol write error text and the path.
void StartJournal(Context& ctx);

// Queues the event when the plant keeps a journal; never blocks.
void Note(Context& ctx, JournalEvent event);

// The user level as records name it: the logged-in level, or "service" for the command line.
std::string UserLevel(const Context& ctx);
inline constexpr const char* kServiceLevel = "service";

std::filesystem::path JournalFolder(const DataPaths& paths);

// The installation number a protocol's name carries (E<n>_DDMMYY_hhmmss.XLS), 0 when none.
int ProtocolInstallation(const std::filesystem::path& protocol);

}  // namespace kalvent
