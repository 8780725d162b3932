#pragma once

#include <string>
#include <string_view>

#include "alarms/AlarmTransition.h"
#include "journal/JournalEvent.h"

namespace kalvent {

// "alarm raised", "alarm returned", "alarm acknowledged", "alarm shelved", "alarm unshelved".
std::string_view AlarmChangeEvent(AlarmChange change);

// The journal record of a transition: the alarm's id, kind, priority, rule and subject, the
// states from and to, the value, the note or reason, the raises counted since the alarm's last
// record, a shelving's end. A person's change carries that person's level; the watch's own
// changes carry the level logged in, as the engine's other records do.
JournalEvent AlarmJournalEvent(const AlarmTransition& t, const std::string& loggedInLevel);

}  // namespace kalvent
