#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "alarms/Alarm.h"

namespace kalvent {

struct SavedAlarms {
    std::vector<Alarm> alarms;
    long long nextId = 1;
};

// The listed alarms as the state file keeps them: a head line, the next id, an "alarm" line of
// tab-separated fields per alarm, and an end line with their count, which tells a whole file
// from one cut short.
std::string AlarmStateText(const std::vector<Alarm>& alarms, long long nextId);

// What a state file's text holds. What can be read is taken; problem says (in English, to follow
// the file's name) why not everything could be: the text is empty, is no alarm state file, has a
// line that is no alarm, or is cut short. Empty when the text is whole.
SavedAlarms ParseAlarmState(std::string_view text, std::string& problem);

}  // namespace kalvent
