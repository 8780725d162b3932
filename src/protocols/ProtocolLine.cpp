/*
 * Recognises the data lines of a protocol and reshapes single lines for display. DataLineMinute
 * tells data lines from everything else and yields their minute; FahrenheitLine expects such a
 * line, splits it at its tabs, rewrites the temperature columns and joins it again with the same
 * number of tabs. InsertTabs widens one column gap in place. The functions share no state and work
 * on bytes, not on decoded characters.
 */
#include "protocols/ProtocolLine.h"

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/printf.h>

namespace kalvent {

namespace {

// Twelve digits fit easily into a long long. DataLineMinute rejects a longer number, whereas
// LeadingInteger skips the digits beyond the twelfth.
constexpr std::size_t kMaxMinuteDigits = 12;

// Taking the byte as unsigned keeps letters above 0x7F, such as umlauts in ISO 8859-1, from
// looking like negative control values.
bool IsBinary(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// Gives one column more than the line has tabs, so an empty line yields one empty column. The
// columns are views into line and must not outlive it.
std::vector<std::string_view> SplitColumns(std::string_view line) {
    std::vector<std::string_view> columns;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            columns.push_back(line.substr(start));
            return columns;
        }
        columns.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// The integer at the start of a column as the C library's atoi reads it (blanks, a sign,
// digits; anything else ends the number), limited so it cannot overflow.
long long LeadingInteger(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+'))
        negative = text[k++] == '-';
    long long value = 0;
    for (std::size_t digits = 0; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k, ++digits) {
        if (digits < kMaxMinuteDigits)
            value = value * 10 + (text[k] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<long long> DataLineMinute(std::string_view line, std::size_t limit) {
    if (line.size() > limit)
        return std::nullopt;
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return IsBinary(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    // From here on the line is known to contain a tab, so the find below ends the first column
    // properly.
    if (CountTabs(line) != kDataColumns - 1)
        return std::nullopt;
    std::string_view first = line.substr(0, line.find('\t'));
    std::size_t k = 0;
    while (k < first.size() && first[k] == ' ')
        ++k;
    if (k < first.size() && first[k] == '-')
        ++k;
    // What remains after blanks and a minus must be digits only: "    12" gives 12 and "-5" gives
    // -5, but an empty column, "+5" or "12 " is refused.
    const std::size_t digits = first.size() - k;
    if (digits == 0 || digits > kMaxMinuteDigits)
        return std::nullopt;
    if (!std::all_of(first.begin() + static_cast<std::ptrdiff_t>(k), first.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return LeadingInteger(first);
}

std::string FahrenheitLine(std::string_view line) {
    // Column indices: Ka-Ist 2, Ka-Soll 3, Ke-Ist 6, Ke-Soll 7, Delta-T 8, RE1 10, RE2 11, Kat 12.
    constexpr std::array<int, 5> kAlways{2, 6, 10, 11, 12};
    constexpr std::array<int, 3> kUnlessZero{3, 7, 8};
    const std::vector<std::string_view> columns = SplitColumns(line);
    std::vector<std::string> out(columns.begin(), columns.end());
    auto convert = [&](int c, bool keepZero) {
        if (c >= static_cast<int>(columns.size()))
            return;
        // Numbers are read from the original columns and written to the copies in out. A measured
        // 72 becomes 161.6, printed as "162"; a setpoint of 0 keeps its text instead of turning
        // into 32.
        const long long v = LeadingInteger(columns[static_cast<std::size_t>(c)]);
        if (keepZero && v == 0)
            return;
        out[static_cast<std::size_t>(c)] = fmt::sprintf("%3.0f", static_cast<double>(v) * 1.8 + 32.0);
    };
    for (int c : kAlways)
        convert(c, false);
    for (int c : kUnlessZero)
        convert(c, true);
    std::string joined;
    for (std::size_t c = 0; c < out.size(); ++c) {
        if (c)
            joined += '\t';
        joined += out[c];
    }
    return joined;
}

int CountTabs(std::string_view line) {
    return static_cast<int>(std::count(line.begin(), line.end(), '\t'));
}

void InsertTabs(std::string& line, int k, int n) {
    if (k < 0 || n <= 0)
        return;
    std::size_t pos = 0;
    for (int seen = 0;; ++seen) {
        pos = line.find('\t', pos);
        if (pos == std::string::npos)
            return;
        if (seen == k)
            break;
        // Steps past the tab just found, or the next find would return it again. For "a\tb\tc"
        // with k = 1 and n = 2, the tabs go in before the c.
        ++pos;
    }
    line.insert(pos, static_cast<std::size_t>(n), '\t');
}

}  // namespace kalvent
