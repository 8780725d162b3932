#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvent {

// One journal record as the journal page lists it.
struct JournalEntry {
    std::string file;         // the month file's name
    std::size_t record = 0;   // its place in that file, from 1
    bool damaged = false;     // not a readable record: only file and place are known
    bool unverified = false;  // its hash does not verify with the key (a changed or moved record)
    std::string utc;
    std::string local;
    std::string level;
    std::string event;
    int installation = 0;
    // The event's own fields in their order, values as text.
    std::vector<std::pair<std::string, std::string>> details;

    // "key=value  key=value ..." as the page's last column shows it.
    std::string DetailText() const;
    // The local time as the page lists it, "2026-12-13 16:04:08" (the zone's offset left out).
    std::string ShownTime() const;
    // Shown in red: a record that is damaged or does not verify, and every chain break.
    bool Marked() const;
};

// What the operator narrows the list to; empty or 0 lets everything through.
struct JournalFilter {
    int installation = 0;
    std::string event;
    std::string from;  // local dates, YYYY-MM-DD, both days included
    std::string to;
};

enum class JournalChainState { Intact, Changed, NoJournal, NoKey, Unreadable };

// The chain check of the whole journal, and the line the page shows for it at the top.
struct JournalChainResult {
    JournalChainState state = JournalChainState::NoJournal;
    std::string file;        // the first file that does not verify
    std::size_t record = 0;  // its first record that does not verify
    std::size_t records = 0;
    std::size_t files = 0;
    std::size_t breaks = 0;  // chain breaks the writer made (each after a fault it found)
    std::string line;
};

// The whole journal, oldest first.
struct JournalContents {
    std::vector<JournalEntry> entries;  // in the order they were written
    JournalChainResult chain;
};

// Reads every month file of the folder and checks each chain with the key, holding every record:
// for a look at all of it at once. The page reads with ReadJournalPage.
JournalContents ReadJournal(const std::filesystem::path& folder, const std::filesystem::path& keyFile);

// What the journal page lists.
struct JournalRecordPage {
    std::vector<JournalEntry> entries;  // the newest that pass the filter, newest first
    std::vector<std::string> kinds;     // the event kinds present, sorted, each once
    JournalChainResult chain;           // the check of every file
};

// Streams every month file once, checking its chain, and keeps only the newest `most` entries
// that pass the filter: memory stays bounded by the page's list and the longest record, however
// long the journal has grown.
JournalRecordPage ReadJournalPage(const std::filesystem::path& folder, const std::filesystem::path& keyFile,
                                  const JournalFilter& filter, std::size_t most);

// Whether the page lists the entry under the filter. A damaged record has no date,
// installation or event: it is listed only while the list is not narrowed by any of those, so
// that it is never filtered out of sight unnoticed.
bool PassesJournalFilter(const JournalEntry& entry, const JournalFilter& filter);

// A date as the operator types it (YYYY-MM-DD or DD.MM.YYYY) in the filter's form; empty text
// is the open end (""); nullopt for anything else.
std::optional<std::string> JournalFilterDate(std::string_view typed);

}  // namespace kalvent
