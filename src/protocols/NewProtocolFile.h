#pragma once

#include <filesystem>

#include "core/Clock.h"
#include "platform/FileIo.h"

namespace kalvent {

// How many seconds after its start a new protocol's name may lie when the names before it are
// taken: an hour covers a clock set back by an hour (the end of summer time) and any burst of
// starts; beyond that something is wrong with the folder and the operator hears of it.
inline constexpr int kProtocolNameSeconds = 3600;

// Creates the file of a new protocol of installation n started at `start`, empty, and never one
// that exists: the name is E<n>_DDMMYY_hhmmss.XLS of the start, or of the first later second
// whose name is free. A name is taken by anything at it (a protocol of another batch, a FIFO, a
// folder, a symbolic link, a dangling one too) and also by a seal (<name>.seal) left without its
// protocol, which stays evidence of the protocol it sealed. `path` receives the created file, or
// the name of the start when nothing could be created (Failed).
NewFileResult CreateProtocolFile(const std::filesystem::path& folder, int installationNumber,
                                 const LocalTime& start, std::filesystem::path& path);

}  // namespace kalvent
