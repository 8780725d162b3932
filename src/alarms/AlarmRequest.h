#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "alarms/AlarmList.h"

namespace kalvent {

enum class AlarmAction { Acknowledge, Shelve };

// An acknowledgement or a shelving asked for from outside the engine (kalventctl while the
// engine runs), as one line of tab-separated fields:
//   ack     ID  WHO  LEVEL  NOTE
//   shelve  ID  WHO  LEVEL  SECONDS  REASON
// WHO is the user level as the journal names it ("service"), LEVEL the level it grants.
struct AlarmRequest {
    AlarmAction action = AlarmAction::Acknowledge;
    long long id = 0;
    AlarmActor by;
    std::string text;        // the acknowledgement's note, the shelving's reason
    long long shelveMs = 0;  // with Shelve
};

std::string FormatAlarmRequest(const AlarmRequest& request);
// False, with why in error (English), when the line is no request. Whether the request may be
// done (the alarm, the level, the time, the reason) is the alarm list's to say.
bool ParseAlarmRequest(std::string_view line, AlarmRequest& out, std::string& error);

// A shelving time given in hours ("2", "0.5", "1,5"), as milliseconds; none unless it is above 0
// and at most kLongestShelvingMs.
std::optional<long long> ShelvingHours(std::string_view hours);

}  // namespace kalvent
