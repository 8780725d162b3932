/*
 * Turns one moment into the UTC text, the local text and the month name of a record, all from the
 * same second so that they agree.
 */
#include "journal/JournalTime.h"

#include <cstdio>
#include <ctime>

#include "platform/LocalCalendar.h"

namespace kalvent {

namespace {

// Days from 1970-01-01 to the tm's date in the proleptic Gregorian calendar.
long long DaysSinceEpoch(const std::tm& tm) {
    // Years are counted from March, which puts the leap day last: 1970-01-01 becomes year 1969,
    // day 306, and the sum 584388 + 135080 - 719468 is 0.
    long long y = tm.tm_year + 1900LL;
    const long long m = tm.tm_mon + 1;
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + tm.tm_mday - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

JournalTime FormatJournalTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    const std::tm utc = UtcCalendarTime(t);
    const std::tm local = LocalCalendarTime(t);
    char buf[40];
    JournalTime out;
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out.utc = buf;
    // The offset is worked out here: strftime's %z gives the zone's name on some C libraries.
    const long long offset = (DaysSinceEpoch(local) - DaysSinceEpoch(utc)) * 86400 +
                             (local.tm_hour - utc.tm_hour) * 3600LL + (local.tm_min - utc.tm_min) * 60LL;
    // With 00:30 local time on the 1st and 23:30 UTC the day before, offset is 86400 - 23 * 3600 =
    // 3600, which gives +0100. The sign is taken off first, since the remainder of a negative
    // number would be negative too.
    const long long minutes = (offset < 0 ? -offset : offset) / 60;
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    char zone[24];
    std::snprintf(zone, sizeof zone, "%c%02lld%02lld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    out.local = std::string(buf) + zone;
    std::strftime(buf, sizeof buf, "%Y-%m", &utc);
    out.month = buf;
    return out;
}

}  // namespace kalvent
