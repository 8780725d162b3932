#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "journal/KeyedHash.h"
#include "platform/ChunkedInput.h"

namespace kalvent {

// The seal of a protocol: a file "<protocol>.seal" beside it with one fixed-size text record per
// protocol line, each a keyed hash over the previous record's hash and the line's bytes (line end
// included), and a close record with the line count when the recorder closes the protocol:
//   "L 00000001 <64 hex digits>\n"   line 1
//   "C 00000042 <64 hex digits>\n"   closed after 42 lines
// The protocol file itself is never touched. A protocol reopened after its close (the engine was
// stopped in the middle of a batch that goes on) goes on with the same chain after the close record.
inline constexpr std::size_t kSealRecordSize = 76;
// A check reads the protocol and its seal through buffers of this size each, whatever the size of
// the files and of their lines: a line is hashed as it is read, never held whole.
inline constexpr std::size_t kSealReadChunkBytes = 64 * 1024;

std::filesystem::path SealPath(const std::filesystem::path& protocol);
ChainHash SealChainStart(const HashKey& key, std::string_view protocolName);

// The record for line number n (from 1) with its bytes, or the close record after n lines; hash
// receives the new link.
std::string SealLineRecord(const HashKey& key, const ChainHash& previous, std::size_t n,
                           std::string_view line, ChainHash& hash);
std::string SealCloseRecord(const HashKey& key, const ChainHash& previous, std::size_t n, ChainHash& hash);

enum class SealState { Intact, Changed, NotSealed };

// A close record of the seal that verifies: the protocol was closed after `lines` lines, and
// `hash` is the link the record carries (the one the journal's "protocol closed" record names).
struct SealClose {
    std::size_t lines = 0;
    ChainHash hash{};
};

struct SealCheck {
    SealState state = SealState::NotSealed;
    std::size_t lines = 0;  // protocol lines that verify
    bool closed = false;    // the last record closes the protocol
    // Changed only because whole lines stand behind the last record of a seal that is not closed:
    // what a writer ended between a line and its record (killed) leaves.
    bool unsealedTail = false;
    std::size_t line = 0;           // the first protocol line that differs (Changed), 0 when none is named
    std::string problem;            // what and where, for the operator
    bool sealMissing = false;       // NotSealed because no seal file is there
    ChainHash tip{};                // the last link, for a writer that goes on
    std::uint64_t sealedBytes = 0;  // the protocol's bytes the verified lines take
    // Every close record that verifies, in order: one for each time the protocol was closed.
    std::vector<SealClose> closes;
};

// Checks protocol bytes against seal bytes; Changed names the first line (or seal record) that
// differs, including a line behind the seal's last record ("line N not sealed").
SealCheck CheckSeal(const HashKey& key, std::string_view protocolName, std::string_view protocol,
                    std::string_view seal);
// The same, read piece by piece. A read that fails is NotSealed ("unreadable").
SealCheck CheckSealStream(const HashKey& key, std::string_view protocolName, ChunkedInput::Read protocol,
                          ChunkedInput::Read seal);

// The seal state of a protocol file on disk (for the protocol page and the command line):
// NotSealed when there is no seal file or no key.
SealCheck CheckSealFile(const std::filesystem::path& protocol, const std::filesystem::path& keyFile);

}  // namespace kalvent
