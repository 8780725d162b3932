// The alarm states: a table of transitions from normal, shelving and its end, the refusals, a
// flapping condition, and what a restart takes up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "alarms/AlarmJournal.h"
#include "alarms/AlarmList.h"

namespace kalvent {
namespace {

constexpr long long kHourMs = 60LL * 60 * 1000;

// Steps that Machine::Do can play. A case is a list of them from an empty alarm list, so a new
// step needs a value here and a branch there.
enum class Event {
    Raise,        // the watch says active
    Clear,        // the watch says clear
    Unknown,      // the watch cannot tell
    Unwatched,    // the watch no longer names the source (its rule is gone)
    Ack,          // level 1 with a note
    AckLow,       // level 0
    AckUnknown,   // an id that is not listed
    AckLongNote,  // a note of 501 characters
    Shelve,       // level 2, 1 h, with a reason
    ShelveLow,    // level 1
    Shelve9h,     // longer than the longest shelving
    ShelveNoReason,
    AlmostHour,   // the steady clock an hour less a millisecond on
    Millisecond,  // and one more
};

struct Case {
    const char* name;
    std::vector<Event> events;
    std::optional<AlarmState> state;  // the alarm's at the end; none when it left the list
    std::vector<AlarmChange> changes;
    std::optional<AlarmRefusal> refusal;  // of the last event
};

// Drives one AlarmList with a clock the test moves by hand. Transitions from the watch's updates
// and from a person's commands end up in the same vector, in the order they happened, which is
// what the table compares.
struct Machine {
    AlarmList list;
    // Wall clock and steady clock are separate. Shelving ends by the steady one, which starts at
    // 5000 here; the wall clock supplies the times people read.
    AlarmMoment now{{2026, 12, 12, 10, 15, 0}, 5000};
    std::vector<AlarmTransition> out;
    std::optional<AlarmRefusal> refusal;
    const AlarmSource source{"eingang eingang=4", 3, ""};

    // An update carries the full set of watched sources for a beat. Here that is one input alarm
    // of priority 2, so a source left out counts as no longer watched.
    void Level(ConditionLevel level) { list.Update({{source, AlarmKind::Input, 2, level, "E04"}}, now, out); }
    // The first alarm raised gets id 1, which also serves while the list is empty, so front() is
    // not called on an empty vector.
    long long Listed() const { return list.Alarms().empty() ? 1 : list.Alarms().front().id; }
    // A command answers with a transition or a refusal. Storing the refusal even when it is empty
    // lets a case also prove that its last command was accepted.
    void Take(const AlarmOutcome& outcome) {
        refusal = outcome.refusal;
        if (outcome.transition)
            out.push_back(*outcome.transition);
    }

    void Do(Event e) {
        // Forgets the refusal of the step before, so that after a sequence only the last step's
        // answer remains.
        refusal.reset();
        switch (e) {
            case Event::Raise:
                return Level(ConditionLevel::Active);
            case Event::Clear:
                return Level(ConditionLevel::Clear);
            case Event::Unknown:
                return Level(ConditionLevel::Unknown);
            case Event::Unwatched:
                // An empty update names no source at all. The list treats the listed alarm as
                // returned, unlike Unknown, which holds it.
                return list.Update({}, now, out);
            case Event::Ack:
                return Take(list.Acknowledge(Listed(), {"1", 1}, "Tür geschlossen", now));
            case Event::AckLow:
                return Take(list.Acknowledge(Listed(), {"0", 0}, "", now));
            case Event::AckUnknown:
                return Take(list.Acknowledge(99, {"1", 1}, "", now));
            case Event::AckLongNote:
                // The ü takes two bytes in UTF-8, so the note has 501 characters but 502 bytes.
                return Take(list.Acknowledge(Listed(), {"1", 1}, std::string(500, 'x') + "ü", now));
            case Event::Shelve:
                return Take(list.Shelve(Listed(), {"2", 2}, kHourMs, "Sensor wird getauscht", now));
            case Event::ShelveLow:
                return Take(list.Shelve(Listed(), {"1", 1}, kHourMs, "Grund", now));
            case Event::Shelve9h:
                return Take(list.Shelve(Listed(), {"2", 2}, 9 * kHourMs, "Grund", now));
            case Event::ShelveNoReason:
                // Spaces and tabs alone do not count as a reason.
                return Take(list.Shelve(Listed(), {"2", 2}, kHourMs, " \t ", now));
            case Event::AlmostHour:
                // Only the steady clock moves. The list notices the end of a shelving during an
                // update, so a beat follows; its Unknown level leaves the condition as it was.
                now.steadyMs += kHourMs - 1;
                return Level(ConditionLevel::Unknown);
            case Event::Millisecond:
                // Brings the sum to 3599999 + 1 = 3600000 ms, the full hour. The shelving ends at
                // that very moment, not one beat later.
                now.steadyMs += 1;
                return Level(ConditionLevel::Unknown);
        }
    }
};

class AlarmStateTransitions : public ::testing::TestWithParam<Case> {};

TEST_P(AlarmStateTransitions, FromNormal) {
    const Case& c = GetParam();
    Machine m;
    for (const Event e : c.events)
        m.Do(e);
    if (c.state) {
        // An assertion rather than an expectation, because front() on an empty list would be
        // undefined.
        ASSERT_EQ(m.list.Alarms().size(), 1u);
        EXPECT_EQ(m.list.Alarms().front().state, *c.state);
    } else {
        EXPECT_TRUE(m.list.Alarms().empty());
    }
    // Compares the kinds of change in their order; who, when and value are checked in a separate
    // test.
    std::vector<AlarmChange> changes;
    for (const AlarmTransition& t : m.out)
        changes.push_back(t.change);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(m.refusal, c.refusal);
}

using enum Event;
using S = AlarmState;
using C = AlarmChange;
using R = AlarmRefusal;

// An alarm leaves the list once it is both acknowledged and returned, in either order. Raising it
// again while it is still listed sets it active but adds no transition, hence two changes for
// Raise, Clear, Raise. While shelved, raises and clears stay untold; the end of the shelving gives
// one Unshelved, after which an active alarm is back unacknowledged and a cleared one is gone
// without an acknowledgement. A refused command leaves state and changes as they were.
INSTANTIATE_TEST_SUITE_P(
    Table, AlarmStateTransitions,
    ::testing::Values(
        Case{"Raised", {Raise}, S::ActiveUnacknowledged, {C::Raised}, {}},
        Case{"HeldWhileUnknown", {Raise, Unknown}, S::ActiveUnacknowledged, {C::Raised}, {}},
        Case{"Returned", {Raise, Clear}, S::ReturnedUnacknowledged, {C::Raised, C::Returned}, {}},
        Case{"ReturnedWhenItsRuleIsGone",
             {Raise, Unwatched},
             S::ReturnedUnacknowledged,
             {C::Raised, C::Returned},
             {}},
        Case{"Acknowledged", {Raise, Ack}, S::ActiveAcknowledged, {C::Raised, C::Acknowledged}, {}},
        Case{"AcknowledgedThenReturned",
             {Raise, Ack, Clear},
             {},
             {C::Raised, C::Acknowledged, C::Returned},
             {}},
        Case{"ReturnedThenAcknowledged",
             {Raise, Clear, Ack},
             {},
             {C::Raised, C::Returned, C::Acknowledged},
             {}},
        Case{"RaisedAgainAfterItLeft",
             {Raise, Ack, Clear, Raise},
             S::ActiveUnacknowledged,
             {C::Raised, C::Acknowledged, C::Returned, C::Raised},
             {}},
        Case{"RaisedAgainWhileListedCounts",
             {Raise, Clear, Raise},
             S::ActiveUnacknowledged,
             {C::Raised, C::Returned},
             {}},
        Case{"AcknowledgedTwice",
             {Raise, Ack, Ack},
             S::ActiveAcknowledged,
             {C::Raised, C::Acknowledged},
             R::AlreadyAcknowledged},
        Case{"AcknowledgedUnknown", {AckUnknown}, {}, {}, R::UnknownAlarm},
        Case{"AcknowledgedAtLevel0",
             {Raise, AckLow},
             S::ActiveUnacknowledged,
             {C::Raised},
             R::LevelTooLowToAcknowledge},
        Case{"NoteTooLong", {Raise, AckLongNote}, S::ActiveUnacknowledged, {C::Raised}, R::TextTooLong},
        Case{"Shelved", {Raise, Shelve}, S::Shelved, {C::Raised, C::Shelved}, {}},
        Case{"ShelvedAtLevel1",
             {Raise, ShelveLow},
             S::ActiveUnacknowledged,
             {C::Raised},
             R::LevelTooLowToShelve},
        Case{"ShelvedFor9Hours", {Raise, Shelve9h}, S::ActiveUnacknowledged, {C::Raised}, R::ShelvingTime},
        Case{"ShelvedWithoutReason",
             {Raise, ShelveNoReason},
             S::ActiveUnacknowledged,
             {C::Raised},
             R::NoReason},
        Case{"ShelvedTwice", {Raise, Shelve, Shelve}, S::Shelved, {C::Raised, C::Shelved}, R::AlreadyShelved},
        Case{"AcknowledgedWhileShelved",
             {Raise, Shelve, Ack},
             S::Shelved,
             {C::Raised, C::Shelved},
             R::Shelved},
        Case{"ShelvedUntilTheLastMillisecond",
             {Raise, Shelve, AlmostHour},
             S::Shelved,
             {C::Raised, C::Shelved},
             {}},
        Case{"BackWhenTheShelvingEndsStillActive",
             {Raise, Shelve, AlmostHour, Millisecond},
             S::ActiveUnacknowledged,
             {C::Raised, C::Shelved, C::Unshelved},
             {}},
        Case{"GoneWhenTheShelvingEndsCleared",
             {Raise, Shelve, Clear, Raise, Clear, AlmostHour, Millisecond},
             {},
             {C::Raised, C::Shelved, C::Unshelved},
             {}},
        Case{"ReturnedAlarmShelvedAndBack",
             {Raise, Clear, Shelve, AlmostHour, Millisecond},
             {},
             {C::Raised, C::Returned, C::Shelved, C::Unshelved},
             {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(AlarmListTest, TransitionsSayWhoWhenValueAndNote) {
    Machine m;
    m.Do(Raise);
    // Moves the wall clock from 10:15 to 10:20, so the time of raising and that of acknowledging
    // can be told apart below.
    m.now.wall.minute = 20;
    m.Do(Ack);
    ASSERT_EQ(m.out.size(), 2u);
    const AlarmTransition& ack = m.out.back();
    EXPECT_EQ(ack.id, 1);
    EXPECT_EQ(ack.source, m.source);
    EXPECT_EQ(ack.from, S::ActiveUnacknowledged);
    EXPECT_EQ(ack.to, S::ActiveAcknowledged);
    EXPECT_EQ(ack.at.minute, 20);
    EXPECT_EQ(ack.who, "1");
    EXPECT_EQ(ack.value, "E04");
    EXPECT_EQ(ack.note, "Tür geschlossen");
    EXPECT_EQ(m.out.front().who, "") << "the watch raised it";
    const Alarm& a = m.list.Alarms().front();
    EXPECT_EQ(a.acknowledgedBy, "1");
    EXPECT_EQ(a.acknowledgedAt->minute, 20);
    EXPECT_EQ(a.raisedAt.minute, 15);

    // The "5" is the level logged in, used when the transition names nobody. The acknowledgement
    // names "1", so the journal shows 1.
    const JournalEvent e = AlarmJournalEvent(ack, "5");
    EXPECT_EQ(e.event, "alarm acknowledged");
    EXPECT_EQ(e.installation, 3);
    EXPECT_EQ(e.level, "1");
    EXPECT_EQ(AlarmJournalEvent(m.out.front(), "5").level, "5")
        << "the watch's change carries the level logged in";
}

TEST(AlarmListTest, AFlappingConditionKeepsOneAlarmAndAFewTransitions) {
    Machine m;
    for (int poll = 0; poll < 1000; ++poll) {
        m.Do(Raise);
        m.Do(Clear);
    }
    ASSERT_EQ(m.list.Alarms().size(), 1u);
    // Every return to active is counted although only the first one was told as a transition.
    EXPECT_EQ(m.list.Alarms().front().raises, 1000);
    EXPECT_EQ(m.out.size(), 2u) << "raised and returned, then only counted";
    // Taking the change also resets it. The first round's transitions outweigh the later counting;
    // after the reset, one more raise reports no more than Counted.
    EXPECT_EQ(m.list.TakeChange(), AlarmList::Change::Transition);
    m.Do(Raise);
    EXPECT_EQ(m.list.TakeChange(), AlarmList::Change::Counted);
    m.Do(Ack);
    ASSERT_EQ(m.out.size(), 3u);
    // 1001 raises in all, less the first, which the Raised transition already told, leave 1000.
    EXPECT_EQ(m.out.back().untoldRaises, 1000) << "the next transition tells the count";
    // The count is the last field of the journal event, so a field appended after it would break
    // this line.
    EXPECT_EQ(AlarmJournalEvent(m.out.back(), "0").fields.back(),
              (std::pair<std::string, JournalEvent::Value>{"raises", 1000LL}));
}

TEST(AlarmListTest, RestoredShelvingEndsByTheWallClockAtTheLongest8HoursFromNow) {
    Machine m;
    m.Do(Raise);
    m.Do(Shelve);
    // A copy, as a file would hold it: shelved at 10:15 for an hour, so until 11:15 by the wall
    // clock.
    std::vector<Alarm> saved = m.list.Alarms();
    saved.push_back(saved.front());
    // A second alarm with its own id and installation, so the two entries do not share one source.
    saved.back().id = 7;
    saved.back().source.installation = 4;
    saved.back().shelvedUntil = {2026, 12, 13, 10, 15, 0};  // a day on: a wall clock that was wrong
    AlarmList restarted;
    AlarmMoment later{{2026, 12, 12, 10, 45, 0}, 100};  // half an hour on, a new steady clock
    // The saved steady time means nothing after a restart, so the rest is worked out from the wall
    // clock. From 10:45 to 11:15 is half an hour, added to the new steady time of 100. The second
    // alarm would have 23.5 hours left and is cut to 8.
    restarted.Restore(saved, 3, later);
    ASSERT_EQ(restarted.Alarms().size(), 2u);
    // The next id handed in is 3, but alarm 7 is in the list, so numbering goes on at 7 + 1 = 8.
    EXPECT_EQ(restarted.NextId(), 8) << "never below an id the file holds";
    EXPECT_EQ(restarted.Alarms()[0].shelvedUntilMs, 100 + kHourMs / 2);
    EXPECT_EQ(restarted.Alarms()[1].shelvedUntilMs, 100 + 8 * kHourMs);
}

}  // namespace
}  // namespace kalvent
