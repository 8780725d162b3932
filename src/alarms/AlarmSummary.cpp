/*
 * Boils the alarm list down to what the main window shows. SummariseAlarms counts in one pass,
 * BannerText words its result, and FramingAlarm searches the list by itself for one installation.
 * In both passes the smaller priority number is the higher priority.
 */
#include "alarms/AlarmSummary.h"

#include <algorithm>

namespace kalvent {

namespace {

bool Active(const Alarm& a) {
    return a.state == AlarmState::ActiveUnacknowledged || a.state == AlarmState::ActiveAcknowledged;
}

}  // namespace

AlarmSummary SummariseAlarms(const std::vector<Alarm>& alarms) {
    AlarmSummary s;
    for (const Alarm& a : alarms) {
        if (a.state == AlarmState::Shelved || a.state == AlarmState::Normal)
            continue;
        ++(a.state == AlarmState::ActiveAcknowledged ? s.acknowledged : s.unacknowledged);
        // value_or lets the first counted alarm be its own start value: priorities 3, 1, 2 leave
        // 1.
        s.highestPriority = std::min(s.highestPriority.value_or(a.priority), a.priority);
    }
    return s;
}

std::string BannerText(const AlarmSummary& s, const AlarmTexts& texts) {
    if (!s.Shown())
        return {};
    // Waiting alarms take the banner alone: with 2 unacknowledged and 3 acknowledged the text is
    // given 2, not 5.
    if (s.unacknowledged > 0)
        return texts.Format(AlarmText::BannerUnacknowledged, s.unacknowledged);
    return texts.Format(AlarmText::BannerActive, s.acknowledged);
}

std::optional<Alarm> FramingAlarm(const std::vector<Alarm>& alarms, int installation) {
    const Alarm* framing = nullptr;
    for (const Alarm& a : alarms) {
        if (!Active(a) || a.source.installation != installation)
            continue;
        // On equal priority the larger id wins, so the list's order does not matter.
        if (!framing || a.priority < framing->priority ||
            (a.priority == framing->priority && a.id > framing->id))
            framing = &a;
    }
    return framing ? std::optional<Alarm>(*framing) : std::nullopt;
}

}  // namespace kalvent
