#include "journal/JournalTime.h"

#include <ctime>

namespace kalvent {

JournalTime FormatJournalTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    std::tm local{};
#ifdef _WIN32
    gmtime_s(&utc, &t);
    localtime_s(&local, &t);
#else
    gmtime_r(&t, &utc);
    localtime_r(&t, &local);
#endif
    char buf[40];
    JournalTime out;
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out.utc = buf;
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
    out.local = buf;
    std::strftime(buf, sizeof buf, "%Y-%m", &utc);
    out.month = buf;
    return out;
}

}  // namespace kalvent
