/*
 * Turns clock readings into the forms the alarms work with and reads the stored form back.
 * MomentOf pairs the wall clock with the steady one, CalendarSeconds makes two readings
 * subtractable, and ParseWallText accepts just the fixed-width text with a real date and time of
 * day.
 */
#include "alarms/AlarmTime.h"

#include <charconv>
#include <chrono>

#include "reports/ProtocolSummary.h"

namespace kalvent {

namespace {

constexpr long long kSecondsPerDay = 24 * 60 * 60;
// 19 characters: the - 1 drops the literal's terminating zero.
constexpr std::size_t kWallTextSize = sizeof "2026-12-31 23:30:00" - 1;

// The number of `digits` digits at `at` in text, when they are all digits.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
    int value = 0;
    const char* first = text.data() + at;
    const auto [end, ec] = std::from_chars(first, first + digits, value);
    // from_chars takes a minus sign and stops without an error at a non-digit, so "-5" and "5x"
    // have to be refused here.
    if (ec != std::errc() || end != first + digits || *first == '-' || *first == '+')
        return std::nullopt;
    return value;
}

}  // namespace

AlarmMoment MomentOf(const Clock& clock) {
    return {clock.Now(), clock.SteadyMillis()};
}

long long CalendarSeconds(const LocalTime& t) {
    using namespace std::chrono;
    const sys_days date =
        year(t.year) / month(static_cast<unsigned>(t.month)) / day(static_cast<unsigned>(t.day));
    // 1970-01-02 01:00:00 gives 1 * 86400 + 3600 = 90000.
    return date.time_since_epoch().count() * kSecondsPerDay + t.hour * 3600LL + t.minute * 60LL + t.second;
}

std::string WallText(const LocalTime& t) {
    return SortableTime(t);
}

std::optional<LocalTime> ParseWallText(std::string_view text) {
    // The length is tested first, as the fixed positions and Digits read without a bounds check.
    if (text.size() != kWallTextSize || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    using namespace std::chrono;
    // Refuses days that the month lacks, such as 2026-02-30.
    if (!(year(*y) / month(static_cast<unsigned>(*mo)) / day(static_cast<unsigned>(*d))).ok())
        return std::nullopt;
    return LocalTime{*y, *mo, *d, *h, *mi, *s};
}

}  // namespace kalvent
