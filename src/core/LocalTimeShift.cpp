/*
 * Moves a local time back by turning date and time into one count of seconds since 1970,
 * subtracting, and splitting the result again. Working on a single count lets the day conversions
 * handle month lengths and leap years.
 */
#include "core/LocalTimeShift.h"

namespace kalvent {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long long DaysFromCivil(long long y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end: 1 March is day 0, 29 February
    // day 365.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

long long FloorDiv(long long a, long long b) {
    // Rounds down where C++ division truncates towards zero, so -1 / 86400 gives -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

LocalTime SecondsBefore(const LocalTime& t, long long seconds) {
    const long long total = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL +
                            t.minute * 60LL + t.second - seconds;
    const long long days = FloorDiv(total, 86400);
    // Never negative thanks to the floor: one second before 1970 gives day -1 and 86399, which is
    // 23:59:59.
    const long long rest = total - days * 86400;
    LocalTime out;
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

}  // namespace kalvent
