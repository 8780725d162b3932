/*
 * Turns an alarm transition into a journal event, with fixed fields first and optional ones only
 * where they hold something.
 */
#include "alarms/AlarmJournal.h"

#include <cstddef>

#include "alarms/AlarmTime.h"
#include "alarms/AlarmWords.h"

namespace kalvent {

std::string_view AlarmChangeEvent(AlarmChange change) {
    // In the order of AlarmChange.
    static constexpr std::string_view kEvents[] = {"alarm raised", "alarm returned", "alarm acknowledged",
                                                   "alarm shelved", "alarm unshelved"};
    // The enum value is the index and nothing checks its range, so a new AlarmChange needs its
    // text at the same position.
    return kEvents[static_cast<std::size_t>(change)];
}

JournalEvent AlarmJournalEvent(const AlarmTransition& t, const std::string& loggedInLevel) {
    JournalEvent e(std::string(AlarmChangeEvent(t.change)), t.source.installation,
                   t.who.empty() ? loggedInLevel : t.who);
    e.Set("id", t.id)
        .Set("kind", WordOf(t.kind))
        .Set("priority", t.priority)
        .Set("rule", t.source.rule)
        .Set("from", WordOf(t.from))
        .Set("to", WordOf(t.to))
        .Set("value", t.value);
    // From here on a field is left out when it has nothing to tell, so a reader of the journal
    // must accept records without it.
    if (!t.source.subject.empty())
        e.Set("subject", t.source.subject);
    if (!t.note.empty())
        e.Set("note", t.note);
    if (t.untoldRaises > 0)
        e.Set("raises", t.untoldRaises);
    if (t.until)
        e.Set("until", WallText(*t.until));
    return e;
}

}  // namespace kalvent
