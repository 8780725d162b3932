#pragma once

#include <ctime>

namespace kalvent {

// The local calendar time of t (thread-safe, unlike std::localtime).
std::tm LocalCalendarTime(std::time_t t);

// The UTC calendar time of t (thread-safe, unlike std::gmtime).
std::tm UtcCalendarTime(std::time_t t);

}  // namespace kalvent
