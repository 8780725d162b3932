/*
 * Turns the lines of a protocol file into a batch: head fields, samples and a list of lines that
 * could not be used. ReadBatchFile loads the lines and ReadBatch does the parsing, first the head,
 * then line by line behind it. Parsing is strict, since a figure misread here would go unnoticed
 * into a report: a number counts only when its whole text is one, and a data line is taken
 * completely or not at all. The text helpers return views, so the lines must outlive them.
 */
#include "reports/BatchData.h"

#include <array>
#include <charconv>

#include "protocols/ProtocolLine.h"

namespace kalvent {

namespace {

// Empty columns are kept, because the position gives a column its meaning: "a", tab, tab, "b"
// yields three columns. An empty line yields one empty column.
std::vector<std::string_view> Columns(std::string_view line) {
    std::vector<std::string_view> cols;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        cols.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return cols;
        start = tab + 1;
    }
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be the number: " 12 " gives 12, while "12x", "+12", an empty text
// and a value too large for T give nothing.
template <typename T>
std::optional<T> Integer(std::string_view s) {
    s = Trimmed(s);
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// "dd.mm.yyyy" and "hh:mm:ss".
std::optional<LocalTime> StartTime(std::string_view date, std::string_view time) {
    date = Trimmed(date);
    time = Trimmed(time);
    // Lengths and separators are checked first, so the fixed positions cut out below exist.
    // "5.03.2024" fails for want of the leading zero.
    if (date.size() != 10 || time.size() != 8 || date[2] != '.' || date[5] != '.' || time[2] != ':' ||
        time[5] != ':')
        return std::nullopt;
    const auto d = Integer<int>(date.substr(0, 2)), mo = Integer<int>(date.substr(3, 2)),
               y = Integer<int>(date.substr(6, 4)), h = Integer<int>(time.substr(0, 2)),
               mi = Integer<int>(time.substr(3, 2)), s = Integer<int>(time.substr(6, 2));
    if (!d || !mo || !y || !h || !mi || !s || *mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h > 23 ||
        *mi > 59 || *s > 59)
        return std::nullopt;
    return LocalTime{*y, *mo, *d, *h, *mi, *s};
}

void ReadHead(const std::vector<std::string>& lines, BatchHead& head) {
    if (lines.size() > 1) {
        const auto c = Columns(lines[1]);
        // The second line is read only when all seven columns are there; within it, each
        // unreadable number or start time stays empty on its own.
        if (c.size() >= 7) {
            head.installation = Integer<int>(c[0]);
            head.typeName = std::string(Trimmed(c[1]));
            head.batchCounter = Integer<int>(c[2]);
            head.start = StartTime(c[3], c[4]);
            head.programNumber = Integer<int>(c[5]);
            head.programName = std::string(Trimmed(c[6]));
        }
    }
    if (lines.size() > 2) {
        const auto c = Columns(lines[2]);
        // The label must open the column exactly. Blanks after it are allowed, since Integer trims
        // again: "Batch: 123" gives 123, a bare "Batch:" gives nothing.
        auto after = [](std::string_view col, std::string_view label) -> std::optional<long long> {
            col = Trimmed(col);
            if (col.substr(0, label.size()) != label)
                return std::nullopt;
            return Integer<long long>(col.substr(label.size()));
        };
        if (c.size() >= 1)
            head.batchNumber = after(c[0], "Batch:");
        if (c.size() >= 2)
            head.productNumber = after(c[1], "Prod.:");
    }
}

// The columns a report uses, by position: Minute, Schritt, Ka-Ist, Ka-Soll, Fe-Ist, Fe-Soll,
// Ke-Ist, Ke-Soll.
constexpr std::array<const char*, 8> kColumnTitles{"Minute", "Schritt", "Ka-Ist", "Ka-Soll",
                                                   "Fe-Ist", "Fe-Soll", "Ke-Ist", "Ke-Soll"};

}  // namespace

BatchData ReadBatch(const ProtocolFileLines& file) {
    BatchData data;
    ReadHead(file.lines, data.head);
    // Minute of the last accepted line; rejected lines leave it alone.
    std::optional<long long> last;
    for (std::size_t k = kProtocolHeadLines; k < file.lines.size(); ++k) {
        const std::string& line = file.lines[k];
        // Line numbers in messages count from 1, as an editor shows them.
        const std::string where = "line " + std::to_string(k + 1);
        // A line without its end may have lost digits and still look valid, 65 left over from 651
        // for instance, so it is refused before parsing.
        if (k + 1 == file.lines.size() && !file.lastLineComplete) {
            data.unusable.push_back(where + ": cut off (no line end)");
            continue;
        }
        if (Trimmed(line).empty())
            continue;
        const auto minute = DataLineMinute(line, kMaxProtocolLineBytes);
        if (!minute) {
            data.unusable.push_back(where + ": not a data line");
            continue;
        }
        const auto c = Columns(line);
        std::array<int, 8> v{};
        std::string bad;
        // Column 0 is the minute, already read. The columns are indexed without a size check, so
        // this relies on DataLineMinute accepting only lines with at least eight of them.
        for (std::size_t i = 1; i < v.size(); ++i) {
            const auto value = Integer<int>(c[i]);
            if (!value) {
                bad = kColumnTitles[i];
                break;
            }
            v[i] = *value;
        }
        if (!bad.empty()) {
            data.unusable.push_back(where + " (Minute " + std::to_string(*minute) + "): " + bad +
                                    " is not a number");
            continue;
        }
        // Minutes must rise strictly, so a repeated minute is refused as well. Of the minutes 5,
        // 9, 7, 10 the 7 is reported and the 10 is kept.
        if (last && *minute <= *last) {
            data.unusable.push_back(where + " (Minute " + std::to_string(*minute) +
                                    "): out of order after Minute " + std::to_string(*last));
            continue;
        }
        last = minute;
        // The order follows the fields of BatchSample: step, then actual and set value of chamber,
        // humidity and core. Humidity comes before core here.
        data.samples.push_back({*minute, v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    }
    return data;
}

// The result is written to out before the last check, so out may be overwritten even when this
// returns false.
bool ReadBatchFile(const std::filesystem::path& path, BatchData& out) {
    ProtocolFileLines lines;
    if (!ReadProtocolFile(path, lines) || lines.lines.size() < 2)
        return false;
    out = ReadBatch(lines);
    // Neither a head nor a single data line: not a protocol (a file of something else, or noise),
    // which a report of dashes and zeros would pass off as an empty batch.
    const BatchHead& h = out.head;
    return h.installation || h.start || !out.samples.empty();
}

}  // namespace kalvent
