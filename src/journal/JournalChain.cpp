#include "journal/JournalChain.h"

#include "journal/JsonLine.h"

namespace kalvent {

namespace {

constexpr std::string_view kHashKey = ",\"mac\":\"";
// ,"mac":" + 64 hex digits + "}
constexpr std::size_t kHashSuffix = kHashKey.size() + 64 + 2;

bool IsChainBreak(std::string_view text) {
    JsonFields fields;
    if (!ParseJsonLine(text, fields))
        return false;
    const std::string* event = FindField(fields, "event");
    return event && *event == kChainBreakEvent;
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

std::string SealedRecord(const HashKey& key, const ChainHash& previous, std::string_view text,
                         ChainHash& hash) {
    hash = KeyedHash(key, previous, text);
    std::string line(text.substr(0, text.size() - 1));
    line += kHashKey;
    line += HexText(hash);
    line += "\"}\n";
    return line;
}

ChainHash JournalChainStart(const HashKey& key, std::string_view fileName) {
    return ChainStart(key, "journal " + std::string(fileName));
}

JournalCheck CheckJournal(const HashKey& key, std::string_view fileName, std::string_view content) {
    JournalCheck check;
    const ChainHash start = JournalChainStart(key, fileName);
    ChainHash previous = start;
    auto bad = [&](std::size_t record, std::string problem) {
        if (check.firstBad == 0) {
            check.firstBad = record;
            check.problem = problem;
        }
        if (check.segmentBad == 0) {
            check.segmentBad = record;
            check.segmentProblem = std::move(problem);
        }
    };
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        const std::size_t n = ++check.records;
        const std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (end == std::string_view::npos) {
            check.cut = true;
            bad(n, "record " + std::to_string(n) + " is cut short (no line end)");
            break;
        }
        ChainHash claimed;
        if (line.size() < kHashSuffix + 1 ||
            line.substr(line.size() - kHashSuffix, kHashKey.size()) != kHashKey ||
            line.substr(line.size() - 2) != "\"}" ||
            !ParseHex(line.substr(line.size() - kHashSuffix + kHashKey.size(), 64), claimed)) {
            bad(n, "record " + std::to_string(n) + " is damaged (no hash at its end)");
            continue;
        }
        const std::string text = std::string(line.substr(0, line.size() - kHashSuffix)) + "}";
        if (IsChainBreak(text) && KeyedHash(key, start, text) == claimed) {
            // A segment the writer started after a fault it found and recorded.
            check.segmentBad = 0;
            check.segmentProblem.clear();
        } else if (KeyedHash(key, previous, text) != claimed) {
            bad(n, "record " + std::to_string(n) +
                       " does not match its hash: it was changed, or a record before it was removed or "
                       "inserted");
        }
        // The next record links to what this one claims, so one changed record is named alone.
        previous = claimed;
    }
    check.tip = previous;
    return check;
}

}  // namespace kalvent
