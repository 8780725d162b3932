/*
 * Converts a time_t with the reentrant C functions, whose Windows and POSIX forms take their
 * arguments in opposite order.
 */
#include "platform/LocalCalendar.h"

namespace kalvent {

std::tm LocalCalendarTime(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return tm;
}

std::tm UtcCalendarTime(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    return tm;
}

}  // namespace kalvent
