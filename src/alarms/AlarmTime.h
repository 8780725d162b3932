#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Clock.h"

namespace kalvent {

// A moment as the alarms take it: the wall clock for what people read, the steady clock for
// every delay and time limit. The wall clock may be set back or forward at any time (by a person,
// by a time server); a delay measured on it would end an hour early or an hour late.
struct AlarmMoment {
    LocalTime wall;
    long long steadyMs = 0;
};

AlarmMoment MomentOf(const Clock& clock);

// Seconds from 1970-01-01 00:00 to the calendar reading, taken as it stands (no time zone): only
// the difference of two readings means something.
long long CalendarSeconds(const LocalTime& t);

// "2026-12-31 23:30:00", as the state file and the journal keep times.
std::string WallText(const LocalTime& t);
std::optional<LocalTime> ParseWallText(std::string_view text);

}  // namespace kalvent
