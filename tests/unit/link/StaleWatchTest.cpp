// Which installations are judged to have lost their link, when, and what the journal says of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalTimeShift.h"
#include "link/StaleWatch.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "support/JournalRecords.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

// A plant with a hand-driven clock, so that limits can be tested to the millisecond without
// waiting. Installations are numbered from 1 in the helpers, while the table and the records count
// from 0. The watch is built from ctx and timing, so both must be declared before it.
struct WatchedPlant {
    test::TestContext t;
    Context& ctx = *t.ctx;
    LinkTiming timing;  // the protocol's: 4 tries of 500 ms between 25 ms pauses = 2200 ms
    StaleWatch watch{ctx, timing};

    // Installation 1 direct, 3..5 behind the gateway.
    WatchedPlant() {
        ctx.table.SetEntry(0, DeriveEntry({1, 0, 0, kEthernetDirect, 0, 0}, 0));
        for (int i = 2; i <= 4; ++i)
            ctx.table.SetEntry(i, DeriveEntry({1, 0, 0, kArcnetGateway, 0, 0}, i));
        ctx.linkControl.linkState = LinkState::Running;
    }
    // Moves both clocks together: the steady one measures silence, the wall clock supplies the
    // times that are reported. A negative count makes SecondsBefore go forward, and the division
    // drops fractions, so 9500 ms becomes 10:15:09.
    void At(long long ms) {
        t.clock.steady = ms;
        t.clock.now = SecondsBefore({2026, 12, 12, 10, 15, 0}, -ms / 1000);
    }
    // Stamps the link directly, without passing a frame through ParseAnswer.
    void Answer(int installation, long long ms) {
        At(ms);
        ctx.Record(installation - 1).link.Answered(ms);
    }
    void CheckAt(long long ms) {
        At(ms);
        watch.Check();
    }
    LinkFreshness::View View(int installation) const { return ctx.Record(installation - 1).link.Load(); }
};

// One try costs its 500 ms and a 25 ms pause on either side, 550 ms in all; four make 2200.
// LimitMs takes the index from 0, so 3 is installation 4 behind the gateway.
TEST(StaleWatch, RetryCycleIsEveryTryOfTheChannel) {
    EXPECT_EQ(RetryCycleMs(LinkTiming{}), 2200);
    EXPECT_EQ(RetryCycleMs(LinkTiming{25, 500, 1000, 0}), 550);
    WatchedPlant p;
    EXPECT_EQ(p.watch.LimitMs(0), 2200);
    EXPECT_EQ(p.watch.LimitMs(3), 3 * 2200) << "three installations take turns at the gateway";
}

// The limit itself still counts as live: after an answer at 1000 the check at 1000 + 2200 = 3200
// passes, and one millisecond more makes the link stale.
TEST(StaleWatch, StaleOnlyAfterTheRetryCycleAndLiveWithTheNextAnswer) {
    WatchedPlant p;
    p.CheckAt(0);
    p.Answer(1, 1000);
    p.CheckAt(3200);
    EXPECT_FALSE(p.View(1).stale) << "2200 ms of silence is still within the cycle";
    p.CheckAt(3201);
    const auto stale = p.View(1);
    ASSERT_TRUE(stale.stale);
    EXPECT_TRUE(stale.answered);
    EXPECT_EQ(stale.since.second, 1) << "the time of the last answer, not of the judgement";
    EXPECT_EQ(stale.since.minute, 15);

    p.Answer(1, 5000);
    // No check runs between the answer and this line, so the answer itself must clear the mark.
    EXPECT_FALSE(p.View(1).stale) << "live again with the answer, before the next second";
    p.CheckAt(5500);
    EXPECT_FALSE(p.View(1).stale);
    p.CheckAt(7200);
    EXPECT_FALSE(p.View(1).stale);
    p.CheckAt(7201);
    EXPECT_TRUE(p.View(1).stale) << "and stale again after another silent cycle";
}

TEST(StaleWatch, GatewayInstallationsGetTheCycleOnceForEveryInstallationInTurn) {
    WatchedPlant p;
    p.CheckAt(0);
    p.Answer(3, 100);
    p.CheckAt(100 + 6600);
    EXPECT_FALSE(p.View(3).stale);
    p.CheckAt(100 + 6601);
    EXPECT_TRUE(p.View(3).stale);
}

// Ten seconds of checks before the link runs must not count as silence. Watching begins at 11000,
// so the limit falls at 13200, and without any answer that starting time is what the view reports.
TEST(StaleWatch, NothingIsJudgedBeforeTheLinkFirstRuns) {
    WatchedPlant p;
    p.ctx.linkControl.linkState = LinkState::StartChannels;
    p.CheckAt(0);
    p.CheckAt(10000);
    EXPECT_FALSE(p.View(1).stale);
    p.ctx.linkControl.linkState = LinkState::Running;
    p.CheckAt(11000);
    p.CheckAt(13200);
    EXPECT_FALSE(p.View(1).stale) << "silence counts from the first running second";
    p.CheckAt(13201);
    const auto never = p.View(1);
    ASSERT_TRUE(never.stale);
    EXPECT_FALSE(never.answered);
    EXPECT_EQ(never.since.second, 11) << "since watching began";
    // A restart of a channel (link state 1 for a second) does not stop the judging.
    p.Answer(1, 14000);
    p.ctx.linkControl.linkState = LinkState::StartChannels;
    // 14000 + 2200 + 1: the silence is judged on time although the link is not running at this
    // moment.
    p.CheckAt(16201);
    EXPECT_TRUE(p.View(1).stale);
}

TEST(StaleWatch, AnInstallationNoLongerServedIsNotStale) {
    WatchedPlant p;
    p.CheckAt(0);
    p.CheckAt(3000);
    ASSERT_TRUE(p.View(1).stale);
    // An empty entry takes the installation out of service, and the next check has to withdraw the
    // stale mark it already had.
    p.ctx.table.SetEntry(0, InstallationEntry{});
    p.CheckAt(4000);
    EXPECT_FALSE(p.View(1).stale);
    EXPECT_FALSE(p.View(2).stale) << "never configured";
}

using test::Field;

// Installation 1 passes its limit at 500 + 2200 = 2700, so the check at 3000 is the first to find
// it lost, and the six after it must add nothing. The gateway installations have 6600 ms from the
// start and are first found lost at 7000.
TEST(StaleWatch, EachTransitionIsJournaledOnceWithTheTimeOfTheLastAnswer) {
    WatchedPlant p;
    CreateFolderTree(p.ctx.paths);
    StartJournal(p.ctx);
    p.CheckAt(0);
    p.Answer(1, 500);
    for (long long ms = 1000; ms <= 9000; ms += 1000)
        p.CheckAt(ms);  // installation 1 silent from 500 ms on; 3..5 never answer
    p.Answer(1, 9500);
    for (long long ms = 10000; ms <= 11000; ms += 1000)
        p.CheckAt(ms);
    // The records are read back from the journal folder, so everything pending has to be written
    // out first.
    ASSERT_TRUE(p.ctx.journal->Flush(std::chrono::seconds(10)));
    std::vector<JsonFields> one;
    std::vector<std::string> gatewayLost;
    for (const auto& r : test::JournalRecords(JournalFolder(p.ctx.paths))) {
        // Every record of installation 1 is collected whatever its event, so a repeated or
        // unexpected one breaks the count of two.
        if (Field(r, "installation") == "1")
            one.push_back(r);
        else if (Field(r, "event") == "link lost" && Field(r, "last answer") == "<none>")
            gatewayLost.push_back(Field(r, "installation"));
    }
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(Field(one[0], "event"), "link lost");
    EXPECT_EQ(Field(one[0], "last answer"), "2026-12-12T10:15:00");
    EXPECT_EQ(Field(one[1], "event"), "link restored");
    EXPECT_EQ(Field(one[1], "last answer"), "2026-12-12T10:15:00");
    EXPECT_EQ(Field(one[1], "answer"), "2026-12-12T10:15:09");
    EXPECT_EQ(gatewayLost, (std::vector<std::string>{"3", "4", "5"}))
        << "once for each gateway installation that never answered";
}

// The plant's clock relies on this function in both directions. The two cases from 1 March show
// the leap day: one second earlier is 28 February in 2026 but 29 February in 2028. The last case
// uses a negative count to cross into the new year.
TEST(LocalTimeShift, CrossesMidnightMonthAndYearEnds) {
    struct Case {
        LocalTime from;
        long long seconds;
        LocalTime want;
    };
    const Case cases[] = {
        {{2026, 12, 13, 10, 0, 5}, 5, {2026, 12, 13, 10, 0, 0}},
        {{2026, 12, 13, 0, 0, 3}, 5, {2026, 12, 12, 23, 59, 58}},
        {{2026, 3, 1, 0, 0, 0}, 1, {2026, 2, 28, 23, 59, 59}},
        {{2028, 3, 1, 0, 0, 0}, 1, {2028, 2, 29, 23, 59, 59}},
        {{2027, 1, 1, 0, 0, 0}, 3600, {2026, 12, 31, 23, 0, 0}},
        {{2026, 12, 31, 23, 59, 59}, -1, {2027, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const LocalTime got = SecondsBefore(c.from, c.seconds);
        EXPECT_EQ(std::tie(got.year, got.month, got.day, got.hour, got.minute, got.second),
                  std::tie(c.want.year, c.want.month, c.want.day, c.want.hour, c.want.minute, c.want.second))
            << c.from.day << "." << c.from.month << " " << c.from.hour << ":" << c.from.minute << " - "
            << c.seconds;
    }
}

}  // namespace
}  // namespace kalvent
