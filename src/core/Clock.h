#pragma once

#include <chrono>
#include <ctime>

#include "platform/LocalCalendar.h"

namespace kalvent {

// Local wall-clock time as the controllers' operators read it (protocol names, head lines).
struct LocalTime {
    int year = 0;    // e.g. 2026
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

// Injected wherever behaviour depends on the time, so that it is tested without sleeping.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
    // Monotonic milliseconds for intervals.
    virtual long long SteadyMillis() const = 0;
};

class SystemClock final : public Clock {
  public:
    LocalTime Now() const override {
        const std::tm tm = LocalCalendarTime(std::time(nullptr));
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
    long long SteadyMillis() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace kalvent
