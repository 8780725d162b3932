#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "protocols/ProtocolLineStore.h"

namespace kalvent {

struct ProtocolCopyCheckOptions {
    std::filesystem::path dataRoot;
    // The small file that says since when the copy is known to be complete
    // (<data root>/SQLDatabase/copied-until).
    std::filesystem::path marker;
    // The database the copy goes to, as the program names it: a marker written for another
    // database says nothing about this one.
    std::string database;
};

struct ProtocolCopyCheckResult {
    std::size_t files = 0;     // protocol files compared
    std::size_t repaired = 0;  // of them, files the store missed lines of
    std::uint64_t lines = 0;   // lines sent
};

// Makes the protocol files the source of the database copy: compares each recent protocol file
// with what the store holds of it and sends the lines it misses. The queue's lines between the
// recorder and the store live in memory and in a backlog that is written after the fact, so a
// kill (or a full disk) can always lose a few; the file cannot, since the recorder writes and
// flushes each line there before it is copied at all. Storing is idempotent on (file, line), so a
// line sent by both the queue and the check is one row.
//
// Which files are recent: those whose modification time is not older than the marker, less a
// day. The marker is a time T such that every line written to any protocol before T is stored;
// it moves to the start of each complete check and, while the copy keeps up, to the time up to
// which every pushed line was stored. A line written after T changes its file after T, so the
// next check reads that file whatever happened in between (a kill, an outage, a run with the copy
// turned off). File times were chosen over a marker per file because a file the copy never heard
// of (its first line lost at a kill, or written while the copy was off) has no entry to compare,
// and finding it means looking at every file's time anyway; a folder listing with the times is
// cheap even for years of protocols, and only the recent files are read and asked about (one
// indexed look-up each). The day of slack covers file systems with coarse times, the moment
// between a line reaching the file and the queue, and a clock set back by up to a day.
class ProtocolCopyCheck {
  public:
    explicit ProtocolCopyCheck(ProtocolCopyCheckOptions options) : options_(std::move(options)) {}

    // One pass, sending in batches of batchLines. On success the marker moves to the pass's
    // start; on failure (the store failed; error says why) nothing is lost, the next pass
    // starts over.
    bool Run(ProtocolLineStore& store, std::size_t batchLines, ProtocolCopyCheckResult& result,
             std::string& error);

    // Every line pushed before since is stored: moves the marker there, at most every few
    // minutes, so that the check after an outage reads only what changed since.
    void StoredUntil(std::filesystem::file_time_type since);

    // Files changed no earlier than this are compared: a day before the marker, or without a
    // marker (the copy's first start, another database) a week before now. Without a marker it
    // writes one, so that a copy that has never got through keeps its first week in view.
    std::filesystem::file_time_type RecentSince();

  private:
    std::optional<std::filesystem::file_time_type> ReadMarker() const;
    void WriteMarker(std::filesystem::file_time_type until);

    ProtocolCopyCheckOptions options_;
    std::optional<std::filesystem::file_time_type> written_;  // the marker as last written
};

}  // namespace kalvent
