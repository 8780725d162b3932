#pragma once

#include <filesystem>
#include <string>

#include "platform/DataPaths.h"
#include "protocols/ProtocolVerdict.h"

namespace kalvent {

// The mark the protocol page shows beside a protocol file: the verdict on its seal and the words
// for it (a tool tip, and what assistive tools read).
struct SealMark {
    ProtocolVerdictState state = ProtocolVerdictState::NotSealed;
    std::u16string text;
};

// Reads the whole protocol: call it off the window's thread. closes: the journal's, read once for
// the list the protocol is in.
SealMark ProtocolSealMark(const std::filesystem::path& protocol, const DataPaths& paths,
                          const JournalCloses& closes);

}  // namespace kalvent
