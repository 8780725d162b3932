// The alarm page's rules: the order of the list, its cells, the buttons offered for the selected
// alarm and the user level, what a click asks for; and what the main window shows of the alarms.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "alarms/AlarmPageState.h"
#include "alarms/AlarmRule.h"
#include "alarms/AlarmSummary.h"
#include "alarms/AlarmWords.h"

namespace kalvent {
namespace {

constexpr LocalTime kRaised{2026, 12, 12, 10, 15, 0};
constexpr LocalTime kLater{2026, 12, 12, 10, 20, 5};

// Builds an alarm as the alarm list would hand it out. All of them share one raising time, so
// among equals the id decides which is newer. Installation 3 is the default because the display
// test asks for that one.
Alarm Listed(long long id, AlarmState state, int priority, int installation = 3) {
    Alarm a;
    a.id = id;
    a.source = {"eingang eingang=4", installation, ""};
    a.kind = AlarmKind::Input;
    a.priority = priority;
    a.state = state;
    // Kept in step with the state: returned and shelved alarms are built with a condition that is
    // not active.
    a.conditionActive = state == AlarmState::ActiveUnacknowledged || state == AlarmState::ActiveAcknowledged;
    a.raises = 1;
    a.value = "E04";
    a.raisedAt = kRaised;
    return a;
}

// Reads the rows in display order, which lets a test state the expected sorting as a plain list of
// ids.
std::vector<long long> Ids(const AlarmPageState& page) {
    std::vector<long long> ids;
    for (const AlarmPageRow& row : page.Rows())
        ids.push_back(row.id);
    return ids;
}

TEST(AlarmPageStateTest, TheListAsksForWhatNeedsTheOperatorFirst) {
    const AlarmTexts texts;
    AlarmPageState page(texts);
    using enum AlarmState;
    // Priority 1 is the highest. Of the unacknowledged, 6 leads with priority 1, then 7 before 4,
    // both of priority 3, as the larger id is the newer. Alarm 1 comes last in spite of its
    // priority 1, because the state is compared first.
    ASSERT_TRUE(page.Take({Listed(1, Shelved, 1), Listed(2, ReturnedUnacknowledged, 1),
                           Listed(3, ActiveAcknowledged, 2), Listed(4, ActiveUnacknowledged, 3),
                           Listed(5, ActiveAcknowledged, 1), Listed(6, ActiveUnacknowledged, 1),
                           Listed(7, ActiveUnacknowledged, 3)}));
    // Unacknowledged, acknowledged, returned, shelved; the higher priority, then the newer first.
    EXPECT_EQ(Ids(page), (std::vector<long long>{6, 7, 4, 5, 3, 2, 1}));
    // Take reports whether the rows changed. It compares them after sorting, so another order of
    // the same alarms does not count as a change.
    EXPECT_FALSE(page.Take({Listed(7, ActiveUnacknowledged, 3), Listed(6, ActiveUnacknowledged, 1),
                            Listed(4, ActiveUnacknowledged, 3), Listed(5, ActiveAcknowledged, 1),
                            Listed(3, ActiveAcknowledged, 2), Listed(2, ReturnedUnacknowledged, 1),
                            Listed(1, Shelved, 1)}))
        << "the same alarms read the same: nothing to redraw";
}

TEST(AlarmPageStateTest, CellsSayWhatTheOperatorReads) {
    const AlarmTexts texts;
    Alarm byLevel = Listed(1, AlarmState::ActiveAcknowledged, 1);
    byLevel.acknowledgedBy = "3";
    byLevel.acknowledgedAt = kLater;
    byLevel.note = "Tür geschlossen";
    // More than one raise appends the count to the text; the single raise set by Listed leaves the
    // text bare, as the second row shows.
    byLevel.raises = 45;
    Alarm byService = Listed(2, AlarmState::ActiveAcknowledged, 2, kWholePlant);
    // Not a numbered level, so the cell shows the word as it is, without "Stufe" in front.
    byService.acknowledgedBy = "service";
    byService.acknowledgedAt = kLater;
    byService.kind = AlarmKind::RecordAtRisk;
    Alarm shelved = Listed(3, AlarmState::Shelved, 3);
    shelved.shelveReason = "Fühler wird getauscht";
    shelved.shelvedUntil = kLater;
    // Set in order to be hidden: while an alarm is shelved, the note cell shows the reason for the
    // shelving instead.
    shelved.note = "eine ältere Notiz";

    using enum AlarmColumn;
    const AlarmPageRow a = AlarmRowOf(byLevel, texts);
    EXPECT_EQ(a.Cell(Time), "2026-12-12 10:15:00");
    EXPECT_EQ(a.Cell(Installation), "3");
    EXPECT_EQ(a.Cell(Priority), "1 hoch");
    EXPECT_EQ(a.Cell(Text), "Eingang aktiv (45-mal)");
    EXPECT_EQ(a.Cell(Value), "E04");
    EXPECT_EQ(a.Cell(State), "Aktiv, quittiert");
    EXPECT_EQ(a.Cell(Acknowledged), "Stufe 3, 2026-12-12 10:20:05");
    EXPECT_EQ(a.Cell(Note), "Tür geschlossen");
    const AlarmPageRow b = AlarmRowOf(byService, texts);
    EXPECT_EQ(b.Cell(Installation), "Gesamtanlage");
    EXPECT_EQ(b.Cell(Priority), "2 mittel");
    EXPECT_EQ(b.Cell(Text), "Aufzeichnung gefährdet");
    EXPECT_EQ(b.Cell(Acknowledged), "service, 2026-12-12 10:20:05");
    const AlarmPageRow c = AlarmRowOf(shelved, texts);
    EXPECT_EQ(c.Cell(Priority), "3 niedrig");
    EXPECT_EQ(c.Cell(State), "Zurückgestellt bis 2026-12-12 10:20:05");
    // Nobody acknowledged this alarm, so the cell stays empty rather than showing a time without a
    // name.
    EXPECT_EQ(c.Cell(Acknowledged), "");
    EXPECT_EQ(c.Cell(Note), "Fühler wird getauscht");
}

TEST(AlarmPageStateTest, EveryKindNamesItsOwnText) {
    const AlarmTexts texts;
    using enum AlarmKind;
    // A set drops duplicates, so two kinds sharing one text would leave fewer than six entries.
    std::set<std::u16string> names;
    // The kinds are written out by hand; a new one has to be added here and in the count below.
    for (AlarmKind kind : {ChamberDeviation, CoreTarget, BatchVerdict, Silence, Input, RecordAtRisk})
        names.insert(texts.Get(TextOf(kind)));
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(texts.Get(TextOf(BatchVerdict)), u"Charge nicht erfüllt");
    EXPECT_EQ(texts.Get(TextOf(Silence)), u"Keine Verbindung");
}

// The page judges a button by the same limits as the alarm list: level 1 to acknowledge, level 2
// to shelve, and the state must allow it. A button is thus not offered for a click that would be
// refused for one of these grounds.
TEST(AlarmPageStateTest, ButtonsOfferWhatTheAlarmsWouldTake) {
    const AlarmTexts texts;
    struct Case {
        AlarmState state;
        int level;
        // One string covers two checks: it is the expected reason, and its being empty means the
        // button is enabled.
        std::string acknowledge;  // "" offered, else why not
        std::string shelve;
    };
    const std::string ack1 = "Dazu ist mindestens Benutzerstufe 1 nötig.";
    const std::string shelve2 = "Dazu ist mindestens Benutzerstufe 2 nötig.";
    using enum AlarmState;
    const Case cases[] = {
        {ActiveUnacknowledged, 0, ack1, shelve2},
        {ActiveUnacknowledged, 1, "", shelve2},
        {ActiveUnacknowledged, 2, "", ""},
        {ActiveAcknowledged, 3, "Alarm 9 ist schon quittiert.", ""},
        {ReturnedUnacknowledged, 1, "", shelve2},
        {ReturnedUnacknowledged, 2, "", ""},
        {Shelved, 3, "Alarm 9 ist zurückgestellt.", "Alarm 9 ist schon zurückgestellt."},
    };
    for (const Case& c : cases) {
        AlarmPageState page(texts);
        // Id 9 reappears in the expected reasons, which name the alarm they speak of.
        page.Take({Listed(9, c.state, 2)});
        // Without a selection the button is disabled and gives no reason, so an empty reason alone
        // does not mean that the button is offered.
        EXPECT_FALSE(page.AcknowledgeOffer(c.level).enabled) << "nothing selected yet";
        EXPECT_EQ(page.AcknowledgeOffer(c.level).why, "");
        page.Select(0);
        // The cases run in one loop, so the state and level are put into the message to tell which
        // one failed.
        const std::string what = std::string(WordOf(c.state)) + " at level " + std::to_string(c.level);
        EXPECT_EQ(page.AcknowledgeOffer(c.level).enabled, c.acknowledge.empty()) << what;
        EXPECT_EQ(page.AcknowledgeOffer(c.level).why, c.acknowledge) << what;
        EXPECT_EQ(page.ShelveOffer(c.level).enabled, c.shelve.empty()) << what;
        EXPECT_EQ(page.ShelveOffer(c.level).why, c.shelve) << what;
    }
}

TEST(AlarmPageStateTest, TheSelectionStaysOnItsAlarm) {
    const AlarmTexts texts;
    AlarmPageState page(texts);
    EXPECT_EQ(page.SelectedId(), std::nullopt);
    page.Take({Listed(4, AlarmState::ActiveUnacknowledged, 2), Listed(5, AlarmState::ActiveAcknowledged, 2)});
    // Row 1 is alarm 5, since the unacknowledged alarm 4 sorts above it.
    page.Select(1);
    EXPECT_EQ(page.SelectedId(), 5);
    // The rows become 7, 6, 5, 4. The selection follows the id and not the row, so it moves from
    // row 1 to row 2; otherwise a click would reach a different alarm than the one picked.
    page.Take({Listed(4, AlarmState::ActiveAcknowledged, 2), Listed(5, AlarmState::ActiveAcknowledged, 2),
               Listed(6, AlarmState::ActiveUnacknowledged, 1),
               Listed(7, AlarmState::ActiveUnacknowledged, 1)});
    EXPECT_EQ(page.SelectedRow(), 2) << "alarm 5 moved down";
    EXPECT_EQ(page.SelectedId(), 5);
    page.Take({Listed(4, AlarmState::ActiveAcknowledged, 2)});
    EXPECT_EQ(page.SelectedRow(), -1) << "alarm 5 left the list";
    EXPECT_EQ(page.SelectedId(), std::nullopt);
    // Alarm 5 is no longer selected, yet a refusal still names it. The answer to a click can
    // arrive after its alarm has left the list.
    EXPECT_EQ(page.Refusal(AlarmRefusal::UnknownAlarm), "Alarm 5 steht nicht in der Liste.");
    page.Select(0);
    EXPECT_EQ(page.SelectedId(), 4);
    // A row of -1 clears the selection.
    page.Select(-1);
    EXPECT_EQ(page.SelectedRow(), -1);
}

TEST(AlarmPageStateTest, AClickAsksWithWhatThePersonAdded) {
    const AlarmActor level2{"2", 2};
    // The hours typed in, "3", do not matter for an acknowledgement, so the request carries a
    // shelving time of 0. Comparing the formatted requests covers their contents in one check.
    EXPECT_EQ(FormatAlarmRequest(PageRequest(AlarmAction::Acknowledge, 5, level2, "3", "Tür zu")),
              FormatAlarmRequest({AlarmAction::Acknowledge, 5, level2, "Tür zu", 0}));
    // The time is given in hours and may have a fraction: 1.5 hours are 90 * 60 * 1000 = 5400000
    // ms.
    const AlarmRequest shelve = PageRequest(AlarmAction::Shelve, 5, level2, "1.5", "Fühler defekt");
    EXPECT_EQ(FormatAlarmRequest(shelve),
              FormatAlarmRequest({AlarmAction::Shelve, 5, level2, "Fühler defekt", 90 * 60 * 1000}));
    // Nine hours are over the longest shelving of eight. The request then carries 0, which stands
    // for no valid time.
    EXPECT_EQ(PageRequest(AlarmAction::Shelve, 5, level2, "9", "Grund").shelveMs, 0)
        << "refused by the alarms with the allowed range";
}

TEST(AlarmPageStateTest, TheBannerCountsWhatWaitsAndTheDisplaysShowWhatIsActive) {
    const AlarmTexts texts;
    using enum AlarmState;
    struct Case {
        const char* name;
        std::vector<Alarm> alarms;
        std::string banner;
        bool blinking;
        std::optional<int> priority;
        // Empty when none of the alarms is active on installation 3.
        std::optional<long long> framing;  // the alarm installation 3's displays are framed for
    };
    // Once an alarm is unacknowledged, the banner counts just those, returned ones included: two
    // of the three waiting. With none left it counts the active ones and stops blinking. The
    // highest priority also takes in acknowledged alarms, so alarm 3 supplies the 1. Between
    // alarms 4 and 5, equal in priority, the newer one frames the displays. In the last case alarm
    // 6 belongs to installation 4, 7 has returned, 8 is shelved and 9 is the whole plant's, so
    // nothing is framed.
    const Case cases[] = {
        {"none", {}, "", false, {}, {}},
        {"only shelved", {Listed(1, Shelved, 1)}, "", false, {}, {}},
        {"waiting",
         {Listed(1, ActiveUnacknowledged, 3), Listed(2, ReturnedUnacknowledged, 2),
          Listed(3, ActiveAcknowledged, 1)},
         "Alarme nicht quittiert: 2",
         true,
         1,
         3},
        {"acknowledged",
         {Listed(4, ActiveAcknowledged, 2), Listed(5, ActiveAcknowledged, 2)},
         "Alarme aktiv: 2",
         false,
         2,
         5},
        {"elsewhere or gone",
         {Listed(6, ActiveUnacknowledged, 1, 4), Listed(7, ReturnedUnacknowledged, 1), Listed(8, Shelved, 1),
          Listed(9, ActiveUnacknowledged, 1, kWholePlant)},
         "Alarme nicht quittiert: 3",
         true,
         1,
         {}},
    };
    for (const Case& c : cases) {
        const AlarmSummary s = SummariseAlarms(c.alarms);
        EXPECT_EQ(BannerText(s, texts), c.banner) << c.name;
        // Shown and the banner text must agree, so that no empty banner appears and no text stays
        // hidden.
        EXPECT_EQ(s.Shown(), !c.banner.empty()) << c.name;
        EXPECT_EQ(s.Blinking(), c.blinking) << c.name;
        EXPECT_EQ(s.highestPriority, c.priority) << c.name;
        const auto framing = FramingAlarm(c.alarms, 3);
        // Reduced to an optional id, so that having no framing alarm can be compared like any
        // other result.
        EXPECT_EQ(framing ? std::optional(framing->id) : std::nullopt, c.framing) << c.name;
    }
}

}  // namespace
}  // namespace kalvent
