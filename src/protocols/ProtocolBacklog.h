#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "protocols/ProtocolLineStore.h"

namespace kalvent {

// The on-disk backlog of protocol line copies not yet in the database: a folder of numbered
// segment files, each a run of records appended by the queue. A segment is removed once every
// line in it is stored, so what a restart finds is what was still owed (perhaps a few lines that
// were stored just before the end; storing is idempotent, so those double nothing).
//
// A record is a header line "L <installation> <line> <file bytes> <text bytes>\n" followed by the
// file name, the text and a "\n": lengths instead of separators, since a protocol line may hold
// any byte but its line end. A record cut short by a crash ends the segment and is dropped; its
// line was never taken off the queue's books, so it is still in the protocol file.

std::string EncodeBacklogRecord(const ProtocolLineCopy& line);

// The whole records in bytes, in order; a torn or unreadable tail is left out.
std::vector<ProtocolLineCopy> DecodeBacklogRecords(std::string_view bytes);

// Segment file of number n in folder ("<20 digits>.blg"), so that names sort as numbers do.
std::filesystem::path BacklogSegmentPath(const std::filesystem::path& folder, std::uint64_t n);

struct BacklogSegmentFile {
    std::uint64_t number = 0;
    std::filesystem::path path;
};
// The segment files in folder, oldest first; other files are passed over. No folder: none.
std::vector<BacklogSegmentFile> ListBacklogSegments(const std::filesystem::path& folder);

}  // namespace kalvent
