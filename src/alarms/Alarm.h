#pragma once

#include <compare>
#include <optional>
#include <string>

#include "alarms/AlarmKind.h"
#include "core/Clock.h"

namespace kalvent {

// Ids count up from 1; a larger one in a file or a request is a typing error or garbage.
inline constexpr long long kLargestAlarmId = 1'000'000'000'000'000LL;

// The states of an alarm as operators of industrial plants know them. An alarm is listed from
// its raise until it is both acknowledged and back to normal; then it is Normal and leaves the
// list (the journal keeps its story).
enum class AlarmState {
    Normal,
    ActiveUnacknowledged,
    ActiveAcknowledged,
    ReturnedUnacknowledged,
    Shelved,  // kept from the operator for a while, with a reason; back by itself when the time is up
};

// What raises an alarm: one rule's watch on one installation (kWholePlant for the plant's own
// conditions), and for some kinds one matter of it: the protocol of a batch, the cause that puts
// the record at risk. While an alarm of a source is listed, the source raises no other.
struct AlarmSource {
    std::string rule;  // the rule's key
    int installation = 0;
    std::string subject;

    auto operator<=>(const AlarmSource&) const = default;
};

struct Alarm {
    long long id = 0;
    AlarmSource source;
    AlarmKind kind = AlarmKind::Silence;
    int priority = 0;
    AlarmState state = AlarmState::Normal;
    bool conditionActive = false;  // what the watch says, also while shelved
    // How often the source raised it while it was listed, and how many of those raises no
    // transition has told yet: a condition that comes and goes every second counts here instead
    // of making a new alarm or a journal record each time.
    int raises = 0;
    int untoldRaises = 0;
    bool returnTold = false;  // a return was told since the raise: further returns are only counted
    std::string value;        // at the raise, UTF-8
    LocalTime raisedAt;
    std::string acknowledgedBy;  // the user level, or "service"
    std::optional<LocalTime> acknowledgedAt;
    std::string note;
    std::string shelvedBy;
    std::string shelveReason;
    LocalTime shelvedUntil;
    long long shelvedUntilMs = 0;  // on the steady clock; the wall time above is for people
};

}  // namespace kalvent
