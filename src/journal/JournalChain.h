#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "journal/JournalEvent.h"
#include "journal/JournalTime.h"
#include "journal/KeyedHash.h"

namespace kalvent {

inline constexpr std::string_view kChainBreakEvent = "chain break";

// A record's text without its hash: {"utc":..,"local":..,"level":..,"event":..,"installation":..,
// then the event's fields}.
std::string RecordText(const JournalEvent& event, const JournalTime& time);

// The record as it goes into the file: the text with ,"mac":"<hash>" before its closing brace,
// and a line end. The hash links the text to previous (a chain break links to the file's start).
std::string SealedRecord(const HashKey& key, const ChainHash& previous, std::string_view text,
                         ChainHash& hash);

// The start of the chain of one journal file, bound to its name.
ChainHash JournalChainStart(const HashKey& key, std::string_view fileName);

// What a journal file holds, record by record (line numbers count from 1).
struct JournalCheck {
    std::size_t records = 0;
    std::size_t firstBad = 0;  // the first record that does not verify, 0 when all do
    std::string problem;       // what is wrong with it
    // The first bad record after the last chain break, 0 when the running segment is whole: the
    // writer starts a new segment only for a fault it has not yet recorded.
    std::size_t segmentBad = 0;
    std::string segmentProblem;
    bool cut = false;  // the last record has no line end (a write cut short)
    ChainHash tip{};   // the hash the next record links to
};

JournalCheck CheckJournal(const HashKey& key, std::string_view fileName, std::string_view content);

}  // namespace kalvent
