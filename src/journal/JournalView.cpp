/*
 * Reads the month files back for display and checks their chains in the same pass. ScanJournal()
 * feeds a line first to the chain check and then to ParseEntry(), marks the entry if the check has
 * just faulted it, and passes it to a handler. ReadJournal() keeps every entry, ReadJournalPage()
 * only the newest that pass a filter. The result for all files together ends up in one
 * JournalChainResult, which ChainLine() puts into a German sentence.
 */
#include "journal/JournalView.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <functional>
#include <iterator>
#include <set>

#include <fmt/format.h>

#include "journal/JournalChain.h"
#include "journal/JournalFiles.h"
#include "journal/JsonLine.h"
#include "journal/KeyFile.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

bool IsHeadField(std::string_view key) {
    return key == "utc" || key == "local" || key == "level" || key == "event" || key == "installation" ||
           key == "mac";
}

JournalEntry ParseEntry(std::string_view line, const std::string& file, std::size_t record) {
    JournalEntry e;
    e.file = file;
    e.record = record;
    JsonFields fields;
    // A line that does not parse still becomes an entry, with only its file and record number
    // filled in.
    if (!ParseJsonLine(line, fields)) {
        e.damaged = true;
        return e;
    }
    for (auto& [key, value] : fields) {
        if (key == "utc") {
            e.utc = value;
        } else if (key == "local") {
            e.local = value;
        } else if (key == "level") {
            e.level = value;
        } else if (key == "event") {
            e.event = value;
        } else if (key == "installation") {
            int n = 0;
            // Anything but a whole number that fits counts as no installation: "12" gives 12,
            // "12x" gives 0.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            e.installation = ec == std::errc() && end == value.data() + value.size() ? n : 0;
        }
        if (!IsHeadField(key))
            e.details.emplace_back(key, value);
    }
    return e;
}

// Every record of every month file, oldest first, each marked by the check of its file's chain.
JournalChainResult ScanJournal(const fs::path& folder, const fs::path& keyFile,
                               const std::function<void(JournalEntry&&)>& each) {
    JournalChainResult chain;
    const auto files = JournalFiles(folder);
    HashKey key{};
    // Calls LoadKey() and not the writer's LoadOrCreateKey(): a key made now could not verify
    // records sealed earlier. Without a key the records are still read and handed on, but not
    // checked.
    const bool haveKey = !files.empty() && LoadKey(keyFile, key) == KeyStatus::Ok;
    for (const fs::path& path : files) {
        const std::string name = PathToUtf8(path.filename());
        std::size_t lastBad = 0;
        std::optional<JournalChainCheck> check;
        if (haveKey) {
            // Called from within check->Add(), so lastBad already holds this record's number when
            // the entry is marked below. Verified chain breaks arrive here too and are passed
            // over, since their own record is not at fault.
            check.emplace(key, name, [&](const JournalFinding& f) {
                if (!f.chainBreak)
                    lastBad = f.record;
            });
        }
        std::size_t number = 0;
        const ReadStatus status = ReadJournalLines(path, [&](std::string_view line, bool ended) {
            ++number;
            if (check)
                check->Add(line, ended);
            JournalEntry entry = ParseEntry(line, name, number);
            entry.unverified = lastBad == number;
            each(std::move(entry));
        });
        // Entries handed over before the read failed stay with the caller, but the file's findings
        // and counts are left out of the result. The first such file is named, unless a changed
        // one has been found.
        if (status != ReadStatus::Ok) {
            if (chain.state != JournalChainState::Changed && chain.state != JournalChainState::Unreadable) {
                chain.state = JournalChainState::Unreadable;
                chain.file = name;
            }
            continue;
        }
        ++chain.files;
        if (!check)
            continue;
        const JournalCheck& c = check->Result();
        chain.records += c.records;
        chain.breaks += c.breaks;
        // A changed file outranks an unreadable one, whichever came first, and the first changed
        // file keeps its place.
        if (!c.Intact() && chain.state != JournalChainState::Changed) {
            chain.state = JournalChainState::Changed;
            chain.file = name;
            chain.record = c.firstBad;
        }
    }
    if (chain.state != JournalChainState::Changed && chain.state != JournalChainState::Unreadable) {
        if (files.empty())
            chain.state = JournalChainState::NoJournal;
        else
            chain.state = haveKey ? JournalChainState::Intact : JournalChainState::NoKey;
    }
    return chain;
}

std::string ChainLine(const JournalChainResult& r) {
    switch (r.state) {
        case JournalChainState::Intact:
            return "Prüfung: unverändert (" + std::to_string(r.records) + " Einträge in " +
                   std::to_string(r.files) + (r.files == 1 ? " Datei)" : " Dateien)");
        case JournalChainState::Changed:
            return "Prüfung: VERÄNDERT ab Eintrag " + std::to_string(r.record) + " in " + r.file +
                   (r.breaks == 0   ? std::string()
                    : r.breaks == 1 ? std::string(", 1 Kettenbruch")
                                    : ", " + std::to_string(r.breaks) + " Kettenbrüche");
        case JournalChainState::NoKey:
            return "Prüfung nicht möglich: Schlüsseldatei fehlt oder ist beschädigt";
        case JournalChainState::Unreadable:
            return "Prüfung nicht möglich: " + r.file + " kann nicht gelesen werden";
        case JournalChainState::NoJournal:
            break;
    }
    return "Noch keine Ereignisse aufgezeichnet";
}

}  // namespace

std::string JournalEntry::DetailText() const {
    std::string text;
    for (const auto& [key, value] : details) {
        if (!text.empty())
            text += "  ";
        text += key + "=" + value;
    }
    return text;
}

// The 19 characters are 10 for the date, 1 for the T and 8 for the time, so both cuts stay in
// range; the example below becomes "2026-12-13 16:04:08". A text of another shape is returned as
// it is.
std::string JournalEntry::ShownTime() const {
    // "2026-12-13T16:04:08+0100": date and time of day without the offset.
    if (local.size() < 19 || local[10] != 'T')
        return local;
    return local.substr(0, 10) + " " + local.substr(11, 8);
}

// A chain break is marked by its event name alone, even when its own hash verifies.
bool JournalEntry::Marked() const {
    return damaged || unverified || event == kChainBreakEvent;
}

JournalContents ReadJournal(const fs::path& folder, const fs::path& keyFile) {
    JournalContents out;
    out.chain = ScanJournal(folder, keyFile, [&](JournalEntry&& e) { out.entries.push_back(std::move(e)); });
    out.chain.line = ChainLine(out.chain);
    return out;
}

JournalRecordPage ReadJournalPage(const fs::path& folder, const fs::path& keyFile,
                                  const JournalFilter& filter, std::size_t most) {
    JournalRecordPage page;
    std::deque<JournalEntry> newest;
    std::set<std::string> kinds;
    page.chain = ScanJournal(folder, keyFile, [&](JournalEntry&& e) {
        // Taken before the filter, so the kinds cover the whole journal and not just the records
        // on the page.
        if (!e.damaged && !e.event.empty())
            kinds.insert(e.event);
        // Asking for 0 entries must end here: the size test below would otherwise match an empty
        // deque and pop from it. With most at 3 and five matches, the deque ends with matches 3, 4
        // and 5, and the page lists 5, 4, 3.
        if (most == 0 || !PassesJournalFilter(e, filter))
            return;
        if (newest.size() == most)
            newest.pop_front();
        newest.push_back(std::move(e));
    });
    page.chain.line = ChainLine(page.chain);
    page.entries.assign(std::make_move_iterator(newest.rbegin()), std::make_move_iterator(newest.rend()));
    page.kinds.assign(kinds.begin(), kinds.end());
    return page;
}

// Dates compare as text, which works as long as both sides are YYYY-MM-DD; both bounds are
// included, and an empty one is open. A damaged entry has no fields to compare, so it passes only
// when no filter is set.
bool PassesJournalFilter(const JournalEntry& e, const JournalFilter& filter) {
    if (e.damaged)
        return filter.installation == 0 && filter.event.empty() && filter.from.empty() && filter.to.empty();
    const std::string date = e.local.substr(0, 10);
    if (filter.installation != 0 && e.installation != filter.installation)
        return false;
    if (!filter.event.empty() && e.event != filter.event)
        return false;
    return (filter.from.empty() || date >= filter.from) && (filter.to.empty() || date <= filter.to);
}

// A blank text gives an empty date, which the filter takes as no bound, while nullopt means the
// input is not accepted as a date. "13.12.2026" becomes "2026-12-13".
std::optional<std::string> JournalFilterDate(std::string_view typed) {
    while (!typed.empty() && typed.front() == ' ')
        typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ')
        typed.remove_suffix(1);
    if (typed.empty())
        return std::string();
    auto digits = [&](std::size_t at, std::size_t n, int& value) {
        if (at + n > typed.size())
            return false;
        // The end has to be reached as well, or "1a" would pass as 1. A minus sign, which
        // from_chars accepts, is caught by the range test below.
        const auto [end, ec] = std::from_chars(typed.data() + at, typed.data() + at + n, value);
        return ec == std::errc() && end == typed.data() + at + n;
    };
    int year = 0;
    int month = 0;
    int day = 0;
    bool ok = false;
    if (typed.size() == 10 && typed[4] == '-' && typed[7] == '-')
        ok = digits(0, 4, year) && digits(5, 2, month) && digits(8, 2, day);
    else if (typed.size() == 10 && typed[2] == '.' && typed[5] == '.')
        ok = digits(0, 2, day) && digits(3, 2, month) && digits(6, 4, year);
    if (!ok || month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999)
        return std::nullopt;
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

}  // namespace kalvent
