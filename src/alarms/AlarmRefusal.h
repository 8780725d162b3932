#pragma once

#include <optional>
#include <string>

#include "alarms/AlarmTexts.h"
#include "alarms/AlarmTransition.h"

namespace kalvent {

inline constexpr int kAcknowledgeLevel = 1;
inline constexpr int kShelveLevel = 2;
inline constexpr long long kLongestShelvingMs = 8LL * 60 * 60 * 1000;
// Notes and reasons are read on a page and in a report, not essays.
inline constexpr int kMaxNoteCharacters = 500;

// Why an acknowledgement or a shelving was not done.
enum class AlarmRefusal {
    UnknownAlarm,         // no listed alarm has the id
    AlreadyAcknowledged,  // active and acknowledged
    Shelved,              // shelved alarms are acknowledged once they are back
    AlreadyShelved,
    LevelTooLowToAcknowledge,  // below kAcknowledgeLevel
    LevelTooLowToShelve,       // below kShelveLevel
    NoReason,                  // a shelving without a reason
    ShelvingTime,              // not above 0 and at most kLongestShelvingMs
    TextTooLong,
};

// What an acknowledgement or shelving did: a transition, or a refusal.
struct AlarmOutcome {
    std::optional<AlarmRefusal> refusal;
    std::optional<AlarmTransition> transition;
};

// The operator's message for a refusal of a request about alarm id (UTF-8).
std::string RefusalMessage(const AlarmTexts& texts, AlarmRefusal refusal, long long id);

}  // namespace kalvent
