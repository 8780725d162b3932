#pragma once

#include <optional>
#include <string>

#include "alarms/Alarm.h"

namespace kalvent {

enum class AlarmChange { Raised, Returned, Acknowledged, Shelved, Unshelved };

// One change of an alarm's state, for the journal (who, when, value, note). A condition that
// comes and goes makes no record per coming and going: the raises in between are counted on the
// alarm and told with its next transition.
struct AlarmTransition {
    AlarmChange change = AlarmChange::Raised;
    long long id = 0;
    AlarmSource source;
    AlarmKind kind = AlarmKind::Silence;
    int priority = 0;
    AlarmState from = AlarmState::Normal;
    AlarmState to = AlarmState::Normal;
    LocalTime at;
    std::string who;  // the user level, or "service"; empty for the watch's own changes
    std::string value;
    std::string note;                // the acknowledgement's note, the shelving's reason
    int untoldRaises = 0;            // raises since the alarm's transition before this one
    std::optional<LocalTime> until;  // a shelving's end
};

}  // namespace kalvent
