/*
 * Keeps the listed alarms and moves them between states, driven by the source levels of each beat
 * and by operators' requests. Changes to be told go through Move, which builds the transition;
 * repeated raises and returns are merely counted. An alarm that becomes Normal stays in the vector
 * until DropNormal, so positions hold while Update works, and Listed passes over it. What happened
 * since the last call is collected in change_ and handed out by TakeChange.
 */
#include "alarms/AlarmList.h"

#include <algorithm>
#include <utility>

#include "core/LocalTimeShift.h"

namespace kalvent {

namespace {

constexpr long long kMsPerSecond = 1000;

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so counting the others
// counts characters: "ü" is two bytes and counts once.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

long long Characters(std::string_view utf8) {
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuationByte(c); });
}

// A note as the list keeps it: one line without control characters (it goes into a line of the
// state file and a field of the journal), without blanks around it.
std::string Tidy(std::string_view text) {
    std::string tidy(text);
    // The cast matters: where char is signed, the bytes of an umlaut would be negative and be
    // replaced as control characters.
    std::replace_if(
        tidy.begin(), tidy.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
        ' ');
    const std::size_t first = tidy.find_first_not_of(' ');
    // A text of nothing but blanks becomes empty, which Shelve refuses as a missing reason.
    if (first == std::string::npos)
        return {};
    return tidy.substr(first, tidy.find_last_not_of(' ') - first + 1);
}

AlarmOutcome Refused(AlarmRefusal refusal) {
    return {refusal, std::nullopt};
}

}  // namespace

void AlarmList::Restore(std::vector<Alarm> alarms, long long nextId, const AlarmMoment& now) {
    std::erase_if(alarms, [](const Alarm& a) { return a.state == AlarmState::Normal; });
    std::sort(alarms.begin(), alarms.end(), [](const Alarm& a, const Alarm& b) { return a.id < b.id; });
    alarms_ = std::move(alarms);
    nextId_ = std::max<long long>(nextId, 1);
    for (Alarm& a : alarms_) {
        // The next id ends up above every restored one: a stored 5 with alarms 3 and 9 gives 10.
        nextId_ = std::max(nextId_, a.id + 1);
        if (a.state != AlarmState::Shelved) {
            // A file edited by hand may say otherwise; the state is what the watch compares with.
            a.conditionActive = a.state != AlarmState::ReturnedUnacknowledged;
            continue;
        }
        // Steady time from an earlier run means nothing now, so the rest of the shelving is worked
        // out from the wall clock. An overdue end gives 0 and the next Update ends it; a wall
        // clock set back cannot stretch it beyond the longest shelving.
        const long long leftSeconds = CalendarSeconds(a.shelvedUntil) - CalendarSeconds(now.wall);
        a.shelvedUntilMs = now.steadyMs + std::clamp(leftSeconds * kMsPerSecond, 0LL, kLongestShelvingMs);
    }
}

// The counter only moves up, so a smaller id changes nothing and no id is given twice.
void AlarmList::KeepIdsFrom(long long id) {
    if (id <= nextId_)
        return;
    nextId_ = id;
    change_ = Change::Transition;
}

// The pointer holds only until an alarm is added to or erased from the vector.
Alarm* AlarmList::Listed(const AlarmSource& source) {
    const auto it = std::find_if(alarms_.begin(), alarms_.end(), [&](const Alarm& a) {
        return a.state != AlarmState::Normal && a.source == source;
    });
    return it == alarms_.end() ? nullptr : &*it;
}

Alarm* AlarmList::Listed(long long id) {
    const auto it = std::find_if(alarms_.begin(), alarms_.end(),
                                 [&](const Alarm& a) { return a.state != AlarmState::Normal && a.id == id; });
    return it == alarms_.end() ? nullptr : &*it;
}

// The transition copies the alarm before its state and untold raises are overwritten. Callers must
// therefore set the fields it reads, such as shelvedUntil, before the call.
AlarmTransition AlarmList::Move(Alarm& alarm, AlarmChange change, AlarmState to, const AlarmMoment& now,
                                const std::string& who, const std::string& note) {
    AlarmTransition t;
    t.change = change;
    t.id = alarm.id;
    t.source = alarm.source;
    t.kind = alarm.kind;
    t.priority = alarm.priority;
    t.from = alarm.state;
    t.to = to;
    t.at = now.wall;
    t.who = who;
    t.value = alarm.value;
    t.note = note;
    t.untoldRaises = alarm.untoldRaises;
    if (change == AlarmChange::Shelved)
        t.until = alarm.shelvedUntil;
    alarm.state = to;
    alarm.untoldRaises = 0;
    change_ = Change::Transition;
    return t;
}

void AlarmList::Counted() {
    // A transition already noted outranks a count and must not be replaced by it.
    if (change_ == Change::None)
        change_ = Change::Counted;
}

void AlarmList::Raise(const SourceLevel& level, const AlarmMoment& now, std::vector<AlarmTransition>& out) {
    Alarm a;
    a.id = nextId_++;
    a.source = level.source;
    a.kind = level.kind;
    a.priority = level.priority;
    a.conditionActive = true;
    a.raises = 1;
    a.value = level.value;
    a.raisedAt = now.wall;
    // The alarm enters the list as Normal, so its first transition tells the way from Normal to
    // active. The push may reallocate, which ends earlier pointers into the list.
    alarms_.push_back(std::move(a));
    out.push_back(Move(alarms_.back(), AlarmChange::Raised, AlarmState::ActiveUnacknowledged, now));
}

void AlarmList::RaiseAgain(Alarm& alarm, const SourceLevel& level) {
    alarm.conditionActive = true;
    ++alarm.raises;
    ++alarm.untoldRaises;
    alarm.value = level.value;
    // A shelved alarm stays shelved and only remembers that its condition stands again. returnTold
    // is left alone, so the next return is counted, not told.
    if (alarm.state == AlarmState::ReturnedUnacknowledged)
        alarm.state = AlarmState::ActiveUnacknowledged;
    Counted();
}

void AlarmList::Clear(Alarm& alarm, const AlarmMoment& now, std::vector<AlarmTransition>& out) {
    alarm.conditionActive = false;
    switch (alarm.state) {
        case AlarmState::ActiveAcknowledged:
            out.push_back(Move(alarm, AlarmChange::Returned, AlarmState::Normal, now));
            return;
        case AlarmState::ActiveUnacknowledged:
            // Raise, return, raise, return gives two transitions, Raised and Returned; the second
            // pair is only counted.
            if (!alarm.returnTold) {
                alarm.returnTold = true;
                out.push_back(Move(alarm, AlarmChange::Returned, AlarmState::ReturnedUnacknowledged, now));
                return;
            }
            alarm.state = AlarmState::ReturnedUnacknowledged;
            break;
        // A shelved alarm keeps its state; the cleared flag makes it Normal when the shelving
        // ends.
        default:
            break;
    }
    Counted();
}

void AlarmList::EndShelvings(const AlarmMoment& now, std::vector<AlarmTransition>& out) {
    for (Alarm& a : alarms_) {
        if (a.state != AlarmState::Shelved || now.steadyMs < a.shelvedUntilMs)
            continue;
        // After the shelving a standing condition is news again, whoever acknowledged it before.
        a.returnTold = false;
        out.push_back(Move(a, AlarmChange::Unshelved,
                           a.conditionActive ? AlarmState::ActiveUnacknowledged : AlarmState::Normal, now));
    }
}

void AlarmList::DropNormal() {
    std::erase_if(alarms_, [](const Alarm& a) { return a.state == AlarmState::Normal; });
}

void AlarmList::Update(const std::vector<SourceLevel>& levels, const AlarmMoment& now,
                       std::vector<AlarmTransition>& out) {
    // Shelvings end on the condition as the previous beat left it. Dropping the Normal ones right
    // after lets their sources raise a new alarm in this same beat, and it must happen before the
    // positions are marked below.
    EndShelvings(now, out);
    DropNormal();
    std::vector<bool> watched(alarms_.size(), false);
    for (const SourceLevel& level : levels) {
        Alarm* alarm = Listed(level.source);
        // Alarms raised in this loop lie beyond the marked range and need no mark. An Unknown
        // level marks its alarm as well, which protects it from the clearing below.
        if (alarm && alarm < alarms_.data() + watched.size())
            watched[static_cast<std::size_t>(alarm - alarms_.data())] = true;
        if (level.level == ConditionLevel::Active && !alarm)
            Raise(level, now, out);
        else if (level.level == ConditionLevel::Active && !alarm->conditionActive)
            RaiseAgain(*alarm, level);
        else if (level.level == ConditionLevel::Clear && alarm && alarm->conditionActive)
            Clear(*alarm, now, out);
    }
    // An alarm whose source sent no level counts as returned, for example when its rule is gone. A
    // batch alarm gets here too: raised in the beat of the close, returned in the next.
    for (std::size_t k = 0; k < watched.size(); ++k) {
        if (!watched[k] && alarms_[k].conditionActive)
            Clear(alarms_[k], now, out);
    }
    DropNormal();
}

AlarmOutcome AlarmList::Acknowledge(long long id, const AlarmActor& by, std::string_view note,
                                    const AlarmMoment& now) {
    if (by.level < kAcknowledgeLevel)
        return Refused(AlarmRefusal::LevelTooLowToAcknowledge);
    const std::string text = Tidy(note);
    if (Characters(text) > kMaxNoteCharacters)
        return Refused(AlarmRefusal::TextTooLong);
    Alarm* alarm = Listed(id);
    if (!alarm)
        return Refused(AlarmRefusal::UnknownAlarm);
    // Normal is the outcome for an alarm that has already returned: acknowledging it was all that
    // was left.
    AlarmState to = AlarmState::Normal;
    switch (alarm->state) {
        case AlarmState::ActiveUnacknowledged:
            to = AlarmState::ActiveAcknowledged;
            break;
        case AlarmState::ReturnedUnacknowledged:
            break;
        case AlarmState::Shelved:
            return Refused(AlarmRefusal::Shelved);
        // Listed finds no Normal alarm, so this is one already acknowledged and still active.
        default:
            return Refused(AlarmRefusal::AlreadyAcknowledged);
    }
    alarm->acknowledgedBy = by.who;
    alarm->acknowledgedAt = now.wall;
    alarm->note = text;
    // The transition has to be built before DropNormal, which may erase the alarm and leave the
    // pointer invalid.
    AlarmOutcome done{std::nullopt, Move(*alarm, AlarmChange::Acknowledged, to, now, by.who, text)};
    DropNormal();
    return done;
}

AlarmOutcome AlarmList::Shelve(long long id, const AlarmActor& by, long long durationMs,
                               std::string_view reason, const AlarmMoment& now) {
    // Every refusal comes before the first write, so a refused request leaves the alarm as it was.
    if (by.level < kShelveLevel)
        return Refused(AlarmRefusal::LevelTooLowToShelve);
    if (durationMs <= 0 || durationMs > kLongestShelvingMs)
        return Refused(AlarmRefusal::ShelvingTime);
    const std::string text = Tidy(reason);
    if (text.empty())
        return Refused(AlarmRefusal::NoReason);
    if (Characters(text) > kMaxNoteCharacters)
        return Refused(AlarmRefusal::TextTooLong);
    Alarm* alarm = Listed(id);
    if (!alarm)
        return Refused(AlarmRefusal::UnknownAlarm);
    if (alarm->state == AlarmState::Shelved)
        return Refused(AlarmRefusal::AlreadyShelved);
    alarm->shelvedBy = by.who;
    alarm->shelveReason = text;
    // The wall time drops fractions of a second: 90500 ms shows an end 90 s ahead, while the
    // steady clock below waits the full 90500.
    alarm->shelvedUntil = SecondsBefore(now.wall, -(durationMs / kMsPerSecond));
    alarm->shelvedUntilMs = now.steadyMs + durationMs;
    return {std::nullopt, Move(*alarm, AlarmChange::Shelved, AlarmState::Shelved, now, by.who, text)};
}

AlarmList::Change AlarmList::TakeChange() {
    // Reading also resets, so each change is handed out once.
    return std::exchange(change_, Change::None);
}

}  // namespace kalvent
