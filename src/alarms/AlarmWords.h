#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "alarms/Alarm.h"
#include "alarms/AlarmKind.h"
#include "alarms/AlarmTexts.h"

namespace kalvent {

// The words that name the kinds and states of alarms in the rules file, the state file and the
// journal ("kammer", "kern", ...; "active", "returned", ...), and the texts operators read for
// them. Defined for AlarmKind and AlarmState.
template <typename Enum>
std::string_view WordOf(Enum value);
template <typename Enum>
std::optional<Enum> OfWord(std::string_view word);
template <typename Enum>
AlarmText TextOf(Enum value);

// The words of every kind, for a message that lists them.
std::string KindWords();

}  // namespace kalvent
