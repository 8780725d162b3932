/*
 * Turns a date typed into a search into the ISO form, which sorts and compares as text. The place
 * of the separators decides which of the two spellings is read, each part must be digits alone,
 * and the day is checked against the calendar before anything is written to isoDate.
 */
#include "reports/ProtocolSearch.h"

#include <charconv>

#include <fmt/format.h>

namespace kalvent {

namespace {

std::optional<int> Digits(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars accepts a leading minus and stops quietly at the first other character, so "-5"
    // and "1a" are refused here.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || s.front() == '-' || s.front() == '+')
        return std::nullopt;
    return value;
}

bool ValidDay(int y, int m, int d) {
    // February has 29 days in this table so that a leap day gets past the range check; the last
    // line then refuses it in other years: 29.02.2000 passes, 29.02.1900 does not.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1])
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m != 2 || d <= 28 || leap;
}

}  // namespace

bool ParseSearchDate(std::string_view text, std::string& isoDate, std::string& error) {
    std::optional<int> y, m, d;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        y = Digits(text.substr(0, 4));
        m = Digits(text.substr(5, 2));
        d = Digits(text.substr(8, 2));
    } else if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
        d = Digits(text.substr(0, 2));
        m = Digits(text.substr(3, 2));
        y = Digits(text.substr(6, 4));
    }
    if (!y || !m || !d || !ValidDay(*y, *m, *d)) {
        error = "'" + std::string(text) + "' is no date; write YYYY-MM-DD or DD.MM.YYYY";
        return false;
    }
    isoDate = fmt::format("{:04}-{:02}-{:02}", *y, *m, *d);
    return true;
}

}  // namespace kalvent
