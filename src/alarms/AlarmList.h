#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "alarms/Alarm.h"
#include "alarms/AlarmRefusal.h"
#include "alarms/AlarmTime.h"
#include "alarms/AlarmTransition.h"
#include "alarms/SourceLevel.h"

namespace kalvent {

// Who acknowledges or shelves: the user level as the journal names it ("3", or "service" for
// the command line), and the level it grants.
struct AlarmActor {
    std::string who;
    int level = 0;
};

// The listed alarms and their state machine. Every change of state comes out as a transition;
// a source that raises while its alarm is still listed counts on that alarm, so a condition that
// comes and goes every second keeps one alarm and makes a handful of transitions, not one per
// second. Ids grow and are never given twice, across restarts too (the state file keeps the
// next). Times of delays and shelvings are steady-clock times: the wall clock only labels.
// Not thread-safe; AlarmService serialises the calls.
class AlarmList {
  public:
    // What changed since the last TakeChange: a transition, or only counts of a flapping
    // condition (worth saving, not worth a disk write every second).
    enum class Change { None, Counted, Transition };

    // Takes up what the state file kept. A shelving's end carries over by the wall clock (the
    // steady clock of the last run means nothing now), never further than the longest shelving
    // from now.
    void Restore(std::vector<Alarm> alarms, long long nextId, const AlarmMoment& now);

    // The listed alarms, in the order of their ids.
    const std::vector<Alarm>& Alarms() const { return alarms_; }
    long long NextId() const { return nextId_; }
    // No id below this is given any more (the highest one a record elsewhere names, plus one);
    // a change worth saving at once.
    void KeepIdsFrom(long long id);

    // Ends the shelvings whose time is up, then takes the watch's verdicts: an active source
    // raises (or counts on its listed alarm), a clear one returns it. A listed alarm whose source
    // is no longer watched (its rule is gone, its event is over) returns too.
    void Update(const std::vector<SourceLevel>& levels, const AlarmMoment& now,
                std::vector<AlarmTransition>& out);

    // By level kAcknowledgeLevel or more, with an optional note (the corrective action). An
    // active alarm stays listed as acknowledged; a returned one leaves the list.
    AlarmOutcome Acknowledge(long long id, const AlarmActor& by, std::string_view note,
                             const AlarmMoment& now);
    // By level kShelveLevel or more, for more than 0 and at most kLongestShelvingMs, with a reason.
    AlarmOutcome Shelve(long long id, const AlarmActor& by, long long durationMs, std::string_view reason,
                        const AlarmMoment& now);

    Change TakeChange();

  private:
    Alarm* Listed(const AlarmSource& source);
    Alarm* Listed(long long id);
    AlarmTransition Move(Alarm& alarm, AlarmChange change, AlarmState to, const AlarmMoment& now,
                         const std::string& who = {}, const std::string& note = {});
    void Raise(const SourceLevel& level, const AlarmMoment& now, std::vector<AlarmTransition>& out);
    void RaiseAgain(Alarm& alarm, const SourceLevel& level);
    void Clear(Alarm& alarm, const AlarmMoment& now, std::vector<AlarmTransition>& out);
    void EndShelvings(const AlarmMoment& now, std::vector<AlarmTransition>& out);
    void Counted();
    void DropNormal();

    std::vector<Alarm> alarms_;
    long long nextId_ = 1;
    Change change_ = Change::None;
};

}  // namespace kalvent
