#pragma once

#include <string>

#include "alarms/Alarm.h"

namespace kalvent {

// The watch's verdict on a source in one beat. Unknown while it cannot tell (the values are stale,
// a delay has not run out yet): a listed alarm then stays as it is.
enum class ConditionLevel { Active, Clear, Unknown };

struct SourceLevel {
    AlarmSource source;
    AlarmKind kind = AlarmKind::Silence;
    int priority = 0;
    ConditionLevel level = ConditionLevel::Unknown;
    std::string value;  // with Active: what the alarm shows (UTF-8)
};

}  // namespace kalvent
