/*
 * Builds the sealed lines of a journal file and checks them again later. The writer turns an event
 * into text with RecordText() and closes it with SealedRecord(), whose hash becomes the previous
 * one for the next record. The check goes the other way: Add() splits a line back into text and
 * claimed hash, recomputes the hash from the running tip and passes faults to Bad(). Both sides
 * must agree on the suffix and the exact text hashed, or records already written stop verifying.
 * Lines have to be added in file order, since the tip and the record count carry over.
 */
#include "journal/JournalChain.h"

#include <charconv>

#include "journal/JournalFiles.h"
#include "journal/JsonLine.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace {

constexpr std::string_view kHashKey = ",\"mac\":\"";
// ,"mac":" + 64 hex digits + "}
constexpr std::size_t kHashSuffix = kHashKey.size() + 64 + 2;

struct BreakNote {
    std::size_t recordedBad = 0;  // the record the break names
    std::size_t at = 0;           // where it says it stands
};

// Gives 0 for a missing field and for anything but a plain number that fits: "12" gives 12, while
// "12x", "-1" and an empty value give 0. Records count from 1, so 0 can stand for none.
std::size_t NumberField(const JsonFields& fields, const char* key) {
    const std::string* value = FindField(fields, key);
    std::size_t n = 0;
    if (!value ||
        std::from_chars(value->data(), value->data() + value->size(), n).ptr != value->data() + value->size())
        return 0;
    return n;
}

// Whether the record text is a chain break, and what it says.
bool IsChainBreak(std::string_view text, BreakNote& note) {
    // Most records are no break: they are not parsed for it.
    if (text.find(kChainBreakEvent) == std::string_view::npos)
        return false;
    JsonFields fields;
    if (!ParseJsonLine(text, fields))
        return false;
    const std::string* event = FindField(fields, "event");
    if (!event || *event != kChainBreakEvent)
        return false;
    note.recordedBad = NumberField(fields, "line");
    note.at = NumberField(fields, "at");
    return true;
}

}  // namespace

std::string RecordText(const JournalEvent& e, const JournalTime& time) {
    JsonLine line;
    line.Add("utc", time.utc).Add("local", time.local).Add("level", e.level).Add("event", e.event);
    line.Add("installation", e.installation);
    for (const auto& [key, value] : e.fields) {
        if (const auto* text = std::get_if<std::string>(&value))
            line.Add(key, *text);
        else
            line.Add(key, std::get<long long>(value));
    }
    return line.Text();
}

// The hash covers the whole text, closing brace included, and Add() rebuilds just that. The text
// must end in that brace, since its last character is cut off: {"a":1} becomes
// {"a":1,"mac":"..."}.
std::string SealedRecord(const HashKey& key, const ChainHash& previous, std::string_view text,
                         ChainHash& hash) {
    hash = KeyedHash(key, previous, text);
    std::string line(text.substr(0, text.size() - 1));
    line += kHashKey;
    line += HexText(hash);
    line += "\"}\n";
    return line;
}

// A file given another name fails at its first record, because the start value no longer fits.
ChainHash JournalChainStart(const HashKey& key, std::string_view fileName) {
    return ChainStart(key, "journal " + std::string(fileName));
}

JournalEvent ChainBreakEvent(std::size_t firstBad, const std::string& problem, std::size_t at) {
    JournalEvent note(std::string(kChainBreakEvent), 0, "");
    note.Set("line", static_cast<long long>(firstBad)).Set("problem", problem);
    note.Set("at", static_cast<long long>(at));
    return note;
}

// Keeps a reference to the key, so the key must outlive the check.
JournalChainCheck::JournalChainCheck(const HashKey& key, std::string_view fileName, OnFinding onFinding)
    : key_(key), onFinding_(std::move(onFinding)) {
    check_.tip = JournalChainStart(key, fileName);
}

void JournalChainCheck::Report(std::size_t record, bool chainBreak, const std::string& text) {
    if (onFinding_)
        onFinding_(JournalFinding{record, chainBreak, text});
}

// firstBad keeps the first fault of the whole file, segmentBad the first since the last verified
// break, which resets it. The problem text is moved only in the second step, because the first
// still copies it.
void JournalChainCheck::Bad(std::size_t record, std::string problem) {
    Report(record, false, problem);
    if (check_.firstBad == 0) {
        check_.firstBad = record;
        check_.problem = problem;
    }
    if (check_.segmentBad == 0) {
        check_.segmentBad = record;
        check_.segmentProblem = std::move(problem);
    }
}

void JournalChainCheck::Add(std::string_view line, bool ended) {
    if (check_.cut)
        return;  // nothing follows a record without its line end
    const std::size_t n = ++check_.records;
    const std::string place = "record " + std::to_string(n);
    if (!ended) {
        check_.cut = true;
        Bad(n, place + " is cut short (no line end)");
        return;
    }
    ChainHash claimed;
    // The length is tested first, as the subtractions after it would wrap on a shorter line. The
    // suffix is 8 + 64 + 2 = 74 characters, so 75 is the shortest line that gets further. A
    // damaged line leaves the tip where it was, for want of a hash to go on from.
    if (line.size() < kHashSuffix + 1 ||
        line.substr(line.size() - kHashSuffix, kHashKey.size()) != kHashKey ||
        line.substr(line.size() - 2) != "\"}" ||
        !ParseHex(line.substr(line.size() - kHashSuffix + kHashKey.size(), 64), claimed)) {
        Bad(n, place + " is damaged (no hash at its end)");
        return;
    }
    const std::string text = std::string(line.substr(0, line.size() - kHashSuffix)) + "}";
    const bool linked = KeyedHash(key_, check_.tip, text) == claimed;
    BreakNote note;
    // A verified break needs the right place as well as the right hash. If record 3 is taken out
    // before a break signed for place 8, the break still links to the record before it but now
    // counts as 7, so it is reported.
    if (!IsChainBreak(text, note)) {
        if (!linked)
            Bad(n, place +
                       " does not match its hash: it was changed, or a record before it was removed or "
                       "inserted");
    } else if (linked && note.at == n) {
        // A segment the writer started after a fault it found and recorded; the fault stays
        // reported where it is.
        ++check_.breaks;
        // Only the segment's fault is cleared: the writer will not record it again, while firstBad
        // still names it.
        check_.segmentBad = 0;
        check_.segmentProblem.clear();
        Report(n, true,
               place + " is a chain break: when the journal was opened, record " +
                   std::to_string(note.recordedBad) + " did not verify, and a new segment starts here");
    } else if (note.at == 0) {
        // Written before breaks were linked and placed: it cannot show what happened before it.
        Bad(n, place +
                   " is a chain break of the former kind, which does not show whether records before it "
                   "were removed");
    } else {
        Bad(n, place +
                   " is a chain break that does not verify: records before it were removed, inserted or "
                   "changed");
    }
    // The next record links to what this one claims, so one changed record is named alone.
    check_.tip = claimed;
}

JournalCheck CheckJournal(const HashKey& key, std::string_view fileName, std::string_view content) {
    JournalChainCheck check(key, fileName);
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        const bool ended = end != std::string_view::npos;
        check.Add(content.substr(0, end), ended);
        content.remove_prefix(ended ? end + 1 : content.size());
    }
    return check.Result();
}

ReadStatus CheckJournalFile(const HashKey& key, const std::filesystem::path& path, JournalCheck& out,
                            const JournalChainCheck::OnFinding& onFinding) {
    JournalChainCheck check(key, PathToUtf8(path.filename()), onFinding);
    const ReadStatus status =
        ReadJournalLines(path, [&](std::string_view line, bool ended) { check.Add(line, ended); });
    // Filled for a missing file too: no records and the tip at the chain's start, which lets the
    // writer begin a new file.
    out = check.Result();
    return status;
}

}  // namespace kalvent
