// The alarms as the engine runs them: a restart, 24 installations at once, a wall clock set back,
// a flapping input, requests from outside.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "alarms/AlarmRulesFile.h"
#include "alarms/AlarmService.h"
#include "core/LocalTimeShift.h"
#include "support/FileBytes.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

// Drives an AlarmService beat by beat against made-up observations, a fake clock and files in a
// temporary folder. Plant owns those three and outlives the services built on it, so building
// another service on the same Plant stands for a restart that knows just what the files hold. A
// test changes the observations, lets the service beat and reads the transitions returned, or
// sends a request through Apply and looks at the refusal and the Snapshot. Start has to come
// before the first beat, since it reads the rules and the saved alarms.
constexpr long long kMinuteMs = 60 * 1000;
constexpr long long kHourMs = 60 * kMinuteMs;
constexpr std::uint8_t kRunning = 3;
// Inputs are bits counted from the lowest, so input 4 is bit 3, 1 << 3 = 0x08.
constexpr std::uint8_t kInput4 = 0x08;

struct Plant {
    test::TempDir dir;
    test::FakeClock clock;
    // Built from dir, so dir has to be declared before it: members are initialized in the order of
    // their declaration.
    DataPaths paths{dir.Path() / "Kalvent", dir.Path() / "TOSMAN"};
    AlarmObservations seen;

    // The folders must exist before the rules are written. All installations start out watched,
    // fresh and running with the chamber exactly at its setpoint, so no alarm is due until a test
    // changes something.
    explicit Plant(const std::string& rules) {
        std::filesystem::create_directories(paths.Cfg());
        std::filesystem::create_directories(paths.Status());
        test::WriteFileBytes(AlarmRulesPath(paths), rules);
        for (auto& o : seen.installations) {
            o.watched = true;
            o.fresh = true;
            o.status.programState = kRunning;
            o.status.chamberSetpoint = 8000;
            o.status.analogValue[0] = 8000;
        }
    }
    // Installations count from 1 and the array from 0. The whole input byte is replaced, so the
    // other seven inputs in it are off.
    void Input(int installation, bool on) {
        seen.installations[static_cast<std::size_t>(installation - 1)].status.digitalInputs[0] =
            on ? kInput4 : 0;
    }
    // A program run of the engine: it starts, reads what the files hold, and beats.
    std::unique_ptr<AlarmService> Run() {
        // Any problem at start fails the test, so a test that expects problems has to build its
        // service itself.
        auto service = std::make_unique<AlarmService>(paths, clock);
        const auto problems = service->Start();
        EXPECT_TRUE(problems.empty()) << problems.front();
        return service;
    }
    // Moves both clocks before the service looks. SecondsBefore with a negative count goes
    // forward, so a step of 1000 ms adds one second to the wall clock. The division drops
    // fractions, so a step that is no whole number of seconds would let the two clocks drift
    // apart.
    std::vector<AlarmTransition> Beat(AlarmService& service, long long stepMs = 1000) {
        clock.steady += stepMs;
        clock.now = SecondsBefore(clock.now, -stepMs / 1000);
        return service.Beat(seen);
    }
};

const AlarmActor kService{"service", 9};

TEST(AlarmServiceTest, RestartKeepsAnUnacknowledgedAlarmAndNeverGivesAnIdTwice) {
    Plant p("eingang anlage=* eingang=4\n");
    {
        auto run = p.Run();
        p.Input(3, true);
        const auto raised = p.Beat(*run);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].id, 1);
        EXPECT_EQ(raised[0].source.installation, 3);
    }  // a power cut: nothing more is written
    {
        auto run = p.Run();
        ASSERT_EQ(run->Snapshot().size(), 1u);
        EXPECT_EQ(run->Snapshot()[0].state, AlarmState::ActiveUnacknowledged);
        EXPECT_TRUE(p.Beat(*run).empty()) << "still active: no second alarm, no record";
        p.Input(3, false);
        // The alarm has returned but is not acknowledged, so it stays in the list, and the
        // acknowledgement that follows is what removes it.
        EXPECT_EQ(p.Beat(*run).at(0).change, AlarmChange::Returned);
        EXPECT_FALSE(
            run->Apply({AlarmAction::Acknowledge, 1, kService, "Motorschutz zurückgesetzt", 0}).refusal);
        EXPECT_TRUE(run->Snapshot().empty());
    }
    auto run = p.Run();
    EXPECT_TRUE(run->Snapshot().empty()) << "acknowledged and returned before the restart";
    p.Input(5, true);
    // The list was empty at this start, so the 2 can come only from the next id that the file
    // keeps apart from the alarms.
    EXPECT_EQ(p.Beat(*run).at(0).id, 2) << "id 1 is not given again";
}

TEST(AlarmServiceTest, TwentyFourInstallationsRaiseAtOnce) {
    Plant p("eingang eingang=4 prio=1\nstille nach=30s\n");
    auto run = p.Run();
    for (int n = 1; n <= kInstallations; ++n)
        p.Input(n, true);
    const auto raised = p.Beat(*run);
    ASSERT_EQ(raised.size(), static_cast<std::size_t>(kInstallations));
    std::set<long long> ids;
    std::set<int> installations;
    for (const AlarmTransition& t : raised) {
        ids.insert(t.id);
        installations.insert(t.source.installation);
    }
    EXPECT_EQ(ids.size(), raised.size());
    EXPECT_EQ(installations.size(), raised.size());
    EXPECT_TRUE(p.Beat(*run).empty());
    // The first service is still alive here, so the alarms were saved during its beats and not on
    // its way out.
    auto again = p.Run();
    EXPECT_EQ(again->Snapshot().size(), raised.size()) << "all of them were saved";
}

TEST(AlarmServiceTest, WallClockSetBackRaisesNothingEarlyAndEndsNoShelvingEarly) {
    Plant p("kammer anlage=2 abweichung=5 verzoegerung=10m\n");
    auto run = p.Run();
    // Index 1 is installation 2, the one the rule names. 6000 against a setpoint of 8000 is far
    // outside the allowed deviation.
    p.seen.installations[1].status.analogValue[0] = 6000;
    EXPECT_TRUE(p.Beat(*run).empty());
    p.clock.now = SecondsBefore(p.clock.now, 3600);
    // The delay runs from the beat above, which first saw the deviation. This step brings 599 s,
    // one short of the ten minutes, and the next beat of 1 s completes them, although the wall
    // clock went back an hour in between.
    EXPECT_TRUE(p.Beat(*run, 10 * kMinuteMs - 1000).empty())
        << "the delay is ten minutes of the steady clock";
    const auto raised = p.Beat(*run);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].at.hour, 9) << "the wall clock only labels";

    ASSERT_FALSE(run->Apply({AlarmAction::Shelve, raised[0].id, kService, "Fühler defekt", kHourMs}).refusal);
    p.clock.now = SecondsBefore(p.clock.now, 3600);
    // The shelving is measured the same way: 3599 s leave the alarm shelved and one more second
    // ends it, whatever the wall clock says.
    EXPECT_TRUE(p.Beat(*run, kHourMs - 1000).empty());
    EXPECT_EQ(run->Snapshot().at(0).state, AlarmState::Shelved);
    EXPECT_EQ(p.Beat(*run).at(0).change, AlarmChange::Unshelved);
}

TEST(AlarmServiceTest, AFlappingInputSavesItsCountsOnceAMinute) {
    Plant p("eingang anlage=1 eingang=4\n");
    auto run = p.Run();
    std::size_t transitions = 0;
    for (int second = 0; second < 90; ++second) {
        // The input is on in the even seconds 0 to 88, which makes 45 raises in 90 beats. Just two
        // transitions are told for all of them, and the rest goes into the alarm's count.
        p.Input(1, second % 2 == 0);
        transitions += p.Beat(*run).size();
    }
    EXPECT_EQ(transitions, 2u);
    ASSERT_EQ(run->Snapshot().size(), 1u);
    EXPECT_EQ(run->Snapshot()[0].raises, 45);
    // A second service reads the file while the first one still runs, so it sees the counts as
    // last saved. The first minute holds 30 raises, in seconds 0 to 58, and the bound of 29 leaves
    // room for where exactly the save falls.
    const int saved = p.Run()->Snapshot().at(0).raises;
    EXPECT_GE(saved, 29) << "the counts of the first minute are in the file";
    EXPECT_LT(saved, 45) << "the last half minute's are not written yet";
}

TEST(AlarmServiceTest, RequestsAreRefusedWithTheOperatorsMessage) {
    Plant p("eingang anlage=1 eingang=4\n");
    auto run = p.Run();
    p.Input(1, true);
    p.Beat(*run);
    // Gives the message an operator would see, or an empty string when the request was carried
    // out.
    const auto refused = [&](const AlarmRequest& r) {
        const AlarmOutcome o = run->Apply(r);
        return o.refusal ? RefusalMessage(run->Texts(), *o.refusal, r.id) : "";
    };
    EXPECT_EQ(refused({AlarmAction::Acknowledge, 7, kService, "", 0}), "Alarm 7 steht nicht in der Liste.");
    EXPECT_EQ(refused({AlarmAction::Shelve, 1, {"1", 1}, "Grund", kHourMs}),
              "Dazu ist mindestens Benutzerstufe 2 nötig.");
    EXPECT_EQ(refused({AlarmAction::Shelve, 1, kService, "Grund", 9 * kHourMs}),
              "Zurückstellen geht für mehr als 0 und höchstens 8 Stunden.");
    EXPECT_EQ(refused({AlarmAction::Shelve, 1, kService, "", kHourMs}),
              "Zum Zurückstellen ist ein Grund nötig.");
    // This succeeds because the refused requests above left the alarm as it was. The order
    // matters: the same request sent again below is refused for the very reason that this one was
    // taken.
    EXPECT_EQ(refused({AlarmAction::Acknowledge, 1, kService, "", 0}), "");
    EXPECT_EQ(refused({AlarmAction::Acknowledge, 1, kService, "", 0}), "Alarm 1 ist schon quittiert.");
}

TEST(AlarmServiceTest, BadRulesAndADamagedStateFileAreToldAtStart) {
    Plant p("charge\nkammer abweichung=-1\n");
    // The header and the next id are there but the closing "end" line is not, which is how a file
    // cut short is recognized.
    test::WriteFileBytes(AlarmStatePath(p.paths), "kalvent2 alarm states 1\nnext\t4\n");
    // Built directly because Plant::Run fails the test on any problem, and here two are expected,
    // the one from the rules before the one from the state file.
    AlarmService run(p.paths, p.clock);
    const auto problems = run.Start();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("Alarme.txt, line 2: abweichung=-1 is not a temperature"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("ALARMSTATES is cut short"), std::string::npos) << problems[1];
    EXPECT_EQ(run.Rules().size(), 1u);
}

}  // namespace
}  // namespace kalvent
