#include "journal/JournalView.h"

#include <algorithm>
#include <charconv>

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
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            e.installation = ec == std::errc() && end == value.data() + value.size() ? n : 0;
        }
        if (!IsHeadField(key))
            e.details.emplace_back(key, value);
    }
    return e;
}

// Every record of one file, a line each; a last line without its line end is read too.
void ParseEntries(std::string_view text, const std::string& file, std::vector<JournalEntry>& out) {
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        out.push_back(ParseEntry(text.substr(0, end), file, ++number));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::string ChainLine(const JournalChainResult& r) {
    switch (r.state) {
        case JournalChainState::Intact:
            return "Prüfung: unverändert (" + std::to_string(r.records) + " Einträge in " +
                   std::to_string(r.files) + (r.files == 1 ? " Datei)" : " Dateien)");
        case JournalChainState::Changed:
            return "Prüfung: VERÄNDERT ab Eintrag " + std::to_string(r.record) + " in " + r.file;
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

std::string JournalEntry::ShownTime() const {
    // "2026-12-13T16:04:08+0100": date and time of day without the offset.
    if (local.size() < 19 || local[10] != 'T')
        return local;
    return local.substr(0, 10) + " " + local.substr(11, 8);
}

JournalContents ReadJournal(const fs::path& folder, const fs::path& keyFile) {
    JournalContents out;
    JournalChainResult& chain = out.chain;
    const auto files = JournalFiles(folder);
    HashKey key{};
    const bool haveKey = !files.empty() && LoadKey(keyFile, key) == KeyStatus::Ok;
    for (const fs::path& path : files) {
        const std::string name = PathToUtf8(path.filename());
        std::string text;
        if (!ReadJournalFile(path, text)) {
            if (chain.state != JournalChainState::Changed && chain.state != JournalChainState::Unreadable) {
                chain.state = JournalChainState::Unreadable;
                chain.file = name;
            }
            continue;
        }
        ++chain.files;
        ParseEntries(text, name, out.entries);
        if (!haveKey)
            continue;
        const JournalCheck check = CheckJournal(key, name, text);
        chain.records += check.records;
        if (check.firstBad != 0 && chain.state != JournalChainState::Changed) {
            chain.state = JournalChainState::Changed;
            chain.file = name;
            chain.record = check.firstBad;
        }
    }
    if (chain.state != JournalChainState::Changed && chain.state != JournalChainState::Unreadable) {
        if (files.empty())
            chain.state = JournalChainState::NoJournal;
        else
            chain.state = haveKey ? JournalChainState::Intact : JournalChainState::NoKey;
    }
    chain.line = ChainLine(chain);
    return out;
}

std::vector<const JournalEntry*> FilterJournal(const std::vector<JournalEntry>& entries,
                                               const JournalFilter& filter, std::size_t most) {
    const bool narrowed =
        filter.installation != 0 || !filter.event.empty() || !filter.from.empty() || !filter.to.empty();
    std::vector<const JournalEntry*> shown;
    for (auto it = entries.rbegin(); it != entries.rend() && shown.size() < most; ++it) {
        const JournalEntry& e = *it;
        if (e.damaged) {
            if (!narrowed)
                shown.push_back(&e);
            continue;
        }
        const std::string date = e.local.substr(0, 10);
        if (filter.installation != 0 && e.installation != filter.installation)
            continue;
        if (!filter.event.empty() && e.event != filter.event)
            continue;
        if ((!filter.from.empty() && date < filter.from) || (!filter.to.empty() && date > filter.to))
            continue;
        shown.push_back(&e);
    }
    return shown;
}

std::vector<std::string> JournalEventKinds(const std::vector<JournalEntry>& entries) {
    std::vector<std::string> kinds;
    for (const auto& e : entries) {
        if (!e.damaged && !e.event.empty())
            kinds.push_back(e.event);
    }
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    return kinds;
}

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

std::u16string JournalPageTitle(std::u16string_view tabText) {
    if (tabText.empty() || tabText == u"Sheet 4 Tab 1")
        return u"Ereignisse";
    return std::u16string(tabText);
}

}  // namespace kalvent
