#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alarms/Alarm.h"
#include "alarms/AlarmTexts.h"

namespace kalvent {

// What the main window shows of the listed alarms wherever a page is open: a banner while any
// alarm is not shelved (its count, the colour of the highest priority, blinking while any waits
// for its acknowledgement) and the number displays framed while their installation has an active
// alarm. Shelved alarms are kept from the operator on purpose and show in neither.
struct AlarmSummary {
    int unacknowledged = 0;  // active or returned, not yet acknowledged
    int acknowledged = 0;    // active and acknowledged
    std::optional<int> highestPriority;

    bool Shown() const { return unacknowledged + acknowledged > 0; }
    bool Blinking() const { return unacknowledged > 0; }
    bool operator==(const AlarmSummary&) const = default;
};

AlarmSummary SummariseAlarms(const std::vector<Alarm>& alarms);
// The banner's text (UTF-8); empty while the banner is not shown.
std::string BannerText(const AlarmSummary& summary, const AlarmTexts& texts);

// The alarm an installation's displays are framed for: the active one (not shelved) of the
// highest priority, the newest of those; none while the installation has none.
std::optional<Alarm> FramingAlarm(const std::vector<Alarm>& alarms, int installation);

}  // namespace kalvent
