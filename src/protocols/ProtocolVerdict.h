#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "journal/ProtocolSeal.h"
#include "platform/DataPaths.h"

namespace kalvent {

// A close of the protocol as the journal recorded it.
struct JournalClose {
    std::size_t lines = 0;
    bool sealed = false;   // the recorder wrote the whole seal, close record included
    bool hasHash = false;  // records written before the hash was kept name the count only
    ChainHash hash{};
    std::string where;  // "2026-12.jsonl record 14"
};

// The "protocol closed" records of a journal folder by the protocol's file name, each protocol's
// oldest first. The file name alone is compared: a protocol copied elsewhere keeps its name, and
// the seal's chain is bound to that name as well. Read once for a whole list of protocols.
using JournalCloses = std::map<std::string, std::vector<JournalClose>, std::less<>>;
JournalCloses ReadJournalCloses(const std::filesystem::path& journalFolder);

// The first three have the values of SealState.
enum class ProtocolVerdictState {
    Intact,
    Changed,
    NotSealed,
    // The seal verifies but was never closed, and nothing writes the protocol any more: its end
    // may have been cut off together with the seal records of those lines.
    Unfinished,
};

struct ProtocolVerdict {
    ProtocolVerdictState state = ProtocolVerdictState::NotSealed;
    bool closed = false;
    std::size_t line = 0;  // the first line that differs or is missing (Changed), 0 when none is named
    std::string text;      // what and where, for the operator
};

// The seal's check held against the journal's closes. A protocol the journal saw closed must show
// that close in its seal, with the same line count and hash; a seal that is not closed is a
// warning unless the protocol is still being written.
ProtocolVerdict JudgeProtocol(const SealCheck& seal, const std::vector<JournalClose>& closes,
                              bool stillWritten);

// The whole check of a protocol file with the key, journal and open-protocol marks of a data root.
ProtocolVerdict VerifyProtocolFile(const std::filesystem::path& protocol, const DataPaths& paths,
                                   const JournalCloses& closes);
ProtocolVerdict VerifyProtocolFile(const std::filesystem::path& protocol, const DataPaths& paths);

}  // namespace kalvent
