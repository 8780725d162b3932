// The watch: each kind's condition, delays on the steady clock, and batch verdicts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "alarms/AlarmEvaluator.h"
#include "alarms/AlarmRules.h"

namespace kalvent {
namespace {

using L = ConditionLevel;
using I = InstallationObservation;
using P = PlantObservation;

constexpr long long kMinuteMs = 60 * 1000;
// The program state the evaluator takes as running. The table uses 9 and 0 for an installation
// without a program, where neither a chamber deviation nor silence is judged active.
constexpr std::uint8_t kRunning = 3;

// Installation 1 running program 7 at 80 degrees, the core at 60, live, answered just now.
InstallationObservation Running(long long nowMs) {
    // Temperatures are whole hundredths of a degree, so 8000 is 80.0 °C. Index 0 of analogValue is
    // the chamber and index 2 the core, which the cases overwrite to build their condition.
    InstallationObservation o;
    o.watched = true;
    o.fresh = true;
    o.lastAnswerMs = nowMs;
    o.status.programState = kRunning;
    o.status.programNumber = 7;
    o.status.chamberSetpoint = 8000;
    o.status.analogValue[0] = 8000;
    o.status.analogValue[2] = 6000;
    return o;
}

// A test changes seen and then calls At with a later time. The evaluator lives as long as the
// fixture, so program starts, running delays and verdicts carry over from one beat to the next.
struct Watched {
    // Declared before evaluator because members are built in this order and the evaluator's
    // initialiser uses the texts.
    AlarmTexts texts;
    AlarmEvaluator evaluator{texts};
    AlarmObservations seen;

    explicit Watched(const char* rules) {
        const AlarmRules r = ParseAlarmRules(rules);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // error list.
        EXPECT_TRUE(r.errors.empty()) << r.errors.front();
        evaluator.SetRules(r.rules);
    }
    // The level after a beat of the subject's source of installation 1, or of the plant.
    SourceLevel At(long long nowMs, const std::string& subject = "") {
        for (SourceLevel& l : evaluator.Evaluate(seen, nowMs)) {
            // The bound lets in the plant's sources as well as those of installation 1; the
            // subject then tells apart several sources that come from one rule.
            if (l.source.subject == subject && l.source.installation <= 1)
                return l;
        }
        return {};
    }
};

struct ConditionCase {
    const char* name;
    const char* rule;
    // Applied between the two beats, so the evaluator first sees a healthy running program. For
    // inputs it sets one bit: input 10 is byte (10 - 1) / 8 = 1 and bit (10 - 1) % 8 = 1, mask
    // 0x02. The mask 0xFD sets the other seven bits and must stay clear.
    std::function<void(InstallationObservation&, PlantObservation&)> change;
    // The limits differ in kind. A core target is missed at exactly 90 minutes and not a
    // millisecond earlier, while silence of exactly 30000 ms is still allowed and 30001 ms is not.
    // With programStartMs one minute before 0, the 90 minutes are already over at minute 89.
    long long atMs;  // the beat after the start at 0
    ConditionLevel level;
    const char* value;
    // Needed for the "aufzeichnung" rule, which yields separate sources: "protokoll", "speicher",
    // "rueckstau" and "journal". The other rules in the table use the empty subject.
    const char* subject = "";
};

class AlarmCondition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AlarmCondition, IsJudgedFromWhatTheEngineSees) {
    const ConditionCase& c = GetParam();
    Watched w(c.rule);
    auto& one = w.seen.installations[0];
    // Index 0 holds installation 1. The reference lets the case change the very observation that
    // the next beat reads.
    one = Running(0);
    // Without this beat the evaluator would first meet the program at atMs, and a core target
    // counted from the start it saw itself could not be due yet.
    w.At(0, c.subject);  // the program is seen to start
    // Moves the last answer along with the clock so that the installation is not silent by
    // accident. It must come before the change, since the silence cases set lastAnswerMs back to 0
    // or to kNever.
    one.lastAnswerMs = c.atMs;
    c.change(one, w.seen.plant);
    const SourceLevel l = w.At(c.atMs, c.subject);
    EXPECT_EQ(l.level, c.level);
    // The value is compared only for an active level; the other cases leave it empty in the table.
    if (c.level == ConditionLevel::Active) {
        EXPECT_EQ(l.value, c.value);
    }
}

// Values sit right at the limits. A chamber at 74.49 is 5.51 away from 80 and raises, shown
// rounded as 74.5, while 85.00 is exactly 5 away and stays clear. Cooling to 7.00 reaches the
// target of 7 and 7.01 misses it, although both print as 7.0. Stale, unwatched or absent readings
// give Unknown rather than Clear, so a lost reading is not taken for a return to normal.
INSTANTIATE_TEST_SUITE_P(
    Table, AlarmCondition,
    ::testing::Values(
        ConditionCase{"ChamberAway", "kammer abweichung=5", [](I& o, P&) { o.status.analogValue[0] = 7449; },
                      1000, L::Active, "74.5 °C (Soll 80.0 °C)"},
        ConditionCase{"ChamberWithin", "kammer abweichung=5",
                      [](I& o, P&) { o.status.analogValue[0] = 8500; }, 1000, L::Clear, ""},
        ConditionCase{"ChamberAwayWithoutProgram", "kammer abweichung=5",
                      [](I& o, P&) { o.status.analogValue[0] = 2000, o.status.programState = 9; }, 1000,
                      L::Clear, ""},
        ConditionCase{"ChamberStale", "kammer abweichung=5",
                      [](I& o, P&) { o.status.analogValue[0] = 2000, o.fresh = false; }, 1000, L::Unknown,
                      ""},
        ConditionCase{"CoreNotYetDue", "kern ziel=72 innerhalb=90m richtung=heizen programme=7",
                      [](I&, P&) {}, 90 * kMinuteMs - 1, L::Clear, ""},
        ConditionCase{"CoreMissed", "kern ziel=72 innerhalb=90m richtung=heizen programme=7", [](I&, P&) {},
                      90 * kMinuteMs, L::Active, "60.0 °C (Ziel 72.0 °C)"},
        ConditionCase{"CoreOfAnotherProgram", "kern ziel=72 innerhalb=90m richtung=heizen programme=3,4",
                      [](I&, P&) {}, 90 * kMinuteMs, L::Clear, ""},
        ConditionCase{"CoreReached", "kern ziel=72 innerhalb=90m richtung=heizen programme=*",
                      [](I& o, P&) { o.status.analogValue[2] = 7200; }, 90 * kMinuteMs, L::Clear, ""},
        ConditionCase{"CoreStartKnownToTheEngine", "kern ziel=72 innerhalb=90m richtung=heizen programme=*",
                      [](I& o, P&) { o.programStartMs = -kMinuteMs; }, 89 * kMinuteMs, L::Active,
                      "60.0 °C (Ziel 72.0 °C)"},
        ConditionCase{"CoolingMissed", "kern ziel=7 innerhalb=2h richtung=kuehlen programme=*",
                      [](I& o, P&) { o.status.analogValue[2] = 701; }, 120 * kMinuteMs, L::Active,
                      "7.0 °C (Ziel 7.0 °C)"},
        ConditionCase{"CoolingReached", "kern ziel=7 innerhalb=2h richtung=kuehlen programme=*",
                      [](I& o, P&) { o.status.analogValue[2] = 700; }, 120 * kMinuteMs, L::Clear, ""},
        ConditionCase{"Silent", "stille nach=30s", [](I& o, P&) { o.lastAnswerMs = 0, o.fresh = false; },
                      30001, L::Active, "seit 30 s keine Antwort"},
        ConditionCase{"SilentForTheTimeAllowed", "stille nach=30s", [](I& o, P&) { o.lastAnswerMs = 0; },
                      30000, L::Clear, ""},
        ConditionCase{"SilentWithoutProgram", "stille nach=30s",
                      [](I& o, P&) { o.lastAnswerMs = 0, o.status.programState = 0; }, 60000, L::Clear, ""},
        ConditionCase{"NeverAnswered", "stille nach=30s",
                      [](I& o, P&) { o.lastAnswerMs = LinkFreshness::kNever; }, 60000, L::Unknown, ""},
        ConditionCase{"InputActive", "eingang eingang=10", [](I& o, P&) { o.status.digitalInputs[1] = 0x02; },
                      1000, L::Active, "E10"},
        ConditionCase{"InputOff", "eingang eingang=10", [](I& o, P&) { o.status.digitalInputs[1] = 0xFD; },
                      1000, L::Clear, ""},
        ConditionCase{"InputNotWatched", "eingang eingang=1",
                      [](I& o, P&) { o.status.digitalInputs[0] = 1, o.watched = false; }, 1000, L::Unknown,
                      ""},
        ConditionCase{"ProtocolUnwritable", "aufzeichnung", [](I& o, P&) { o.protocolUnwritable = true; },
                      1000, L::Active, "Protokoll nicht schreibbar", "protokoll"},
        ConditionCase{"SpaceLow", "aufzeichnung frei_mb=500", [](I&, P& p) { p.freeMb = 499; }, 1000,
                      L::Active, "nur 499 MB frei", "speicher"},
        ConditionCase{"SpaceUnknown", "aufzeichnung frei_mb=500", [](I&, P& p) { p.freeMb.reset(); }, 1000,
                      L::Unknown, "", "speicher"},
        ConditionCase{"BacklogOld", "aufzeichnung rueckstau=15m",
                      [](I&, P& p) { p.backlogAgeMs = 15 * kMinuteMs + 1; }, 1000, L::Active,
                      "Datenbank-Rückstand seit 15 min", "rueckstau"},
        ConditionCase{"NoBacklog", "aufzeichnung rueckstau=15m", [](I&, P& p) { p.backlogAgeMs.reset(); },
                      1000, L::Clear, "", "rueckstau"},
        ConditionCase{"JournalUnwritable", "aufzeichnung", [](I&, P& p) { p.journalUnwritable = true; }, 1000,
                      L::Active, "Journal nicht schreibbar", "journal"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(AlarmEvaluatorTest, ConditionRaisesOnlyAfterStandingForTheDelay) {
    Watched w("kammer anlage=1 abweichung=5 verzoegerung=10m");
    auto& one = w.seen.installations[0];
    one = Running(0);
    // 20 degrees under the setpoint, far beyond the allowed 5, so the delay alone decides the
    // level.
    one.status.analogValue[0] = 6000;
    // While the delay runs the level is Unknown and not Clear. The alarm list holds its state on
    // Unknown, so a pending condition neither raises an alarm nor returns one.
    EXPECT_EQ(w.At(0).level, L::Unknown);
    EXPECT_EQ(w.At(5 * kMinuteMs).level, L::Unknown) << "a dip of five minutes is no verdict yet";
    one.status.analogValue[0] = 8000;
    // One beat within the limits drops the five minutes already gathered.
    EXPECT_EQ(w.At(5 * kMinuteMs + 1000).level, L::Clear);
    one.status.analogValue[0] = 6000;
    EXPECT_EQ(w.At(6 * kMinuteMs).level, L::Unknown);
    // The second dip began at minute 6, so it is due at 6 + 10 = 16. Had the time since minute 0
    // still counted, the level would be active here.
    EXPECT_EQ(w.At(16 * kMinuteMs - 1).level, L::Unknown) << "the delay starts again after the return";
    EXPECT_EQ(w.At(16 * kMinuteMs).level, L::Active);
    // The readings can no longer be judged, yet the standing verdict stays. This differs from the
    // stale case in the table, where no verdict had been reached before.
    one.fresh = false;
    EXPECT_EQ(w.At(17 * kMinuteMs).level, L::Active) << "stale values hold the verdict";
    one.fresh = true;
    one.status.analogValue[0] = 8000;
    EXPECT_EQ(w.At(18 * kMinuteMs).level, L::Clear) << "a return needs no delay";
}

TEST(AlarmEvaluatorTest, BatchNotMetIsActiveForTheBeatOfItsCloseNamingTheFigureMissed) {
    Watched w("charge anlage=2");
    BatchClose close{2, "E2_0012.XLS", 4711, {}};
    // Both figures miss their criteria at first: 5 of 10 minutes, and a P of 3.21 against 12.0.
    // The text names one shortfall, checked in the order no data lines, minutes, P.
    close.figures.dataLines = 30;
    close.figures.minutesAtTarget = 5;
    close.figures.pValue = 3.21;
    close.figures.criteria = ProgramCriteria{7, 72, 10, 12.0};
    // Works on the one captured close, so each change stays for the calls after it. The minutes
    // set to 10 and the data lines set to 0 are still in force later, and the change to
    // installation 3 has to come last. The list of closes is replaced each time, so one batch is
    // judged per call.
    const auto levels = [&](Verdict verdict, auto change) {
        close.figures.verdict = verdict;
        change(close);
        w.seen.closes = {close};
        return w.evaluator.Evaluate(w.seen, 0);
    };
    const auto none = [](BatchClose&) {};
    const auto missed = levels(Verdict::NotMet, none);
    // Stops the test here if the count is wrong, because the next lines read element 0.
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].source, (AlarmSource{"charge", 2, "E2_0012.XLS"}));
    EXPECT_EQ(missed[0].level, L::Active);
    EXPECT_EQ(missed[0].value, "Charge 4711: 5 von 10 min bei 72.0 °C");
    // With 10 of 10 minutes reached, P is the next figure that misses; 3.21 is shown with one
    // decimal.
    EXPECT_EQ(levels(Verdict::NotMet, [](BatchClose& c) { c.figures.minutesAtTarget = 10; })[0].value,
              "Charge 4711: P 3.2 unter 12.0");
    // Missing data lines win over the other figures, and without a batch number the file name
    // identifies the batch.
    EXPECT_EQ(
        levels(Verdict::NotMet, [](BatchClose& c) { c.figures.dataLines = 0, c.batchNumber.reset(); })[0]
            .value,
        "Charge E2_0012.XLS: keine Messwerte");
    EXPECT_TRUE(levels(Verdict::Met, none).empty());
    EXPECT_TRUE(levels(Verdict::NoCriteria, none).empty());
    EXPECT_TRUE(levels(Verdict::NotMet, [](BatchClose& c) { c.installation = 3; }).empty())
        << "not its installation";
    // A close is an event and not a state: once it is gone from the observation no source is named
    // for it, not even with a clear level.
    w.seen.closes.clear();
    EXPECT_TRUE(w.evaluator.Evaluate(w.seen, 1000).empty()) << "the close is over with its beat";
}

}  // namespace
}  // namespace kalvent
