#pragma once

#include <chrono>
#include <string>

namespace kalvent {

// The two times of a record: UTC ("2026-12-13T09:48:18Z"), the local time with its offset
// ("2026-12-13T10:48:18+0100"), and the UTC month that names the record's file ("2026-12").
struct JournalTime {
    std::string utc;
    std::string local;
    std::string month;
};

JournalTime FormatJournalTime(std::chrono::system_clock::time_point when);

}  // namespace kalvent
