#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "journal/JournalEvent.h"
#include "journal/JournalTime.h"
#include "journal/KeyedHash.h"
#include "platform/InputFile.h"

namespace kalvent {

inline constexpr std::string_view kChainBreakEvent = "chain break";

// A record's text without its hash: {"utc":..,"local":..,"level":..,"event":..,"installation":..,
// then the event's fields}.
std::string RecordText(const JournalEvent& event, const JournalTime& time);

// The record as it goes into the file: the text with ,"mac":"<hash>" before its closing brace,
// and a line end. The hash links the text to previous.
std::string SealedRecord(const HashKey& key, const ChainHash& previous, std::string_view text,
                         ChainHash& hash);

// The start of the chain of one journal file, bound to its name.
ChainHash JournalChainStart(const HashKey& key, std::string_view fileName);

// The "chain break" record the writer adds when it opens a file whose running segment does not
// verify: it names the first bad record and stands at record `at`. Like every record it links to
// the hash of the record before it, and its place is part of its signed text, so the records
// before a break can be neither removed nor added to without the break itself failing.
JournalEvent ChainBreakEvent(std::size_t firstBad, const std::string& problem, std::size_t at);

// One record the check reports: a record that does not verify, or a chain break the writer made.
struct JournalFinding {
    std::size_t record = 0;
    bool chainBreak = false;  // a verified chain break; the fault it records is reported by itself
    std::string text;
};

// What a journal file holds, record by record (line numbers count from 1).
struct JournalCheck {
    std::size_t records = 0;
    std::size_t firstBad = 0;  // the first record that does not verify, 0 when all do
    std::string problem;       // what is wrong with it
    std::size_t breaks = 0;    // verified chain breaks
    // The first bad record after the last chain break, 0 when the running segment is whole: the
    // writer starts a new segment only for a fault it has not yet recorded.
    std::size_t segmentBad = 0;
    std::string segmentProblem;
    bool cut = false;  // the last record has no line end (a write cut short)
    ChainHash tip{};   // the hash the next record links to

    // Intact: every record verifies and the file holds no chain break.
    bool Intact() const { return firstBad == 0 && breaks == 0; }
};

// Checks one journal file as a stream of records, holding nothing but the running link, so a
// month of any size is checked in the memory of its longest record.
class JournalChainCheck {
  public:
    using OnFinding = std::function<void(const JournalFinding&)>;

    JournalChainCheck(const HashKey& key, std::string_view fileName, OnFinding onFinding = {});
    // The next record: its line without the line end; ended is false for a last line without one.
    void Add(std::string_view line, bool ended);
    // The check so far (tip included).
    const JournalCheck& Result() const { return check_; }

  private:
    void Bad(std::size_t record, std::string problem);
    void Report(std::size_t record, bool chainBreak, const std::string& text);

    const HashKey& key_;
    OnFinding onFinding_;
    JournalCheck check_;
};

JournalCheck CheckJournal(const HashKey& key, std::string_view fileName, std::string_view content);

// Checks a journal file as a stream (its chain bound to the file's name). Missing when there is
// no file, Unreadable when it cannot be read; out holds what was checked either way.
ReadStatus CheckJournalFile(const HashKey& key, const std::filesystem::path& path, JournalCheck& out,
                            const JournalChainCheck::OnFinding& onFinding = {});

}  // namespace kalvent
