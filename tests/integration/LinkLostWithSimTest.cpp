// A controller that falls silent during a batch: its values turn stale within the retry cycle and
// live again with its next answer, and the journal of kalvent2 --headless says so.
#include <gtest/gtest.h>

#include "link/StaleWatch.h"
#include "plant/JournalSetup.h"
#include "platform/DataPaths.h"
#include "support/HeadlessSimProcesses.h"
#include "support/JournalRecords.h"
#include "support/SimEnginePlant.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

TEST(LinkLostWithSim, SilentControllerTurnsStaleWithinItsRetryCycleAndLiveWithItsNextAnswer) {
    SystemClock clock;
    test::SimEnginePlant p(37500, "1 4700 direct\n2 4700 direct\n", 60, false, &clock);
    ASSERT_TRUE(p.Ready()) << p.error;
    EXPECT_EQ(p.Do("start 1 3"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return p.Record(1).programState == 3; }, 4000ms));
    const LinkFreshness& link = p.ctx.Record(0).link;
    std::this_thread::sleep_for(1500ms);
    ASSERT_FALSE(link.Load().stale) << "an answering controller is live";

    EXPECT_EQ(p.Do("silent 1"), "ok");
    const long long silentFrom = clock.SteadyMillis();
    ASSERT_TRUE(WaitUntil([&] { return link.Load().stale; }, 6000ms));
    const long long staleAt = clock.SteadyMillis();
    const long long cycle = RetryCycleMs(LinkTiming{});
    // Judged once a second: stale no earlier than one cycle after the last answer and no later
    // than one cycle and one supervisor second after the silence began.
    EXPECT_GT(staleAt - link.LastAnswer(), cycle);
    EXPECT_LE(staleAt - silentFrom, cycle + 1000 + 500);
    EXPECT_TRUE(link.Load().answered);
    EXPECT_FALSE(p.ctx.Record(1).link.Load().stale) << "the other installation still answers";
    EXPECT_EQ(p.Record(1).programState, 3) << "the last values stay, marked stale";

    EXPECT_EQ(p.Do("resume 1"), "ok");
    const long long resumedAt = clock.SteadyMillis();
    // The channel may just have given up: the supervisor starts it again within its second.
    ASSERT_TRUE(WaitUntil([&] { return !link.Load().stale; }, 4000ms));
    EXPECT_GE(link.LastAnswer(), resumedAt);
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(link.Load().stale);
}

// The journal's link records of one installation, oldest first.
std::vector<JsonFields> LinkRecordsOf(const std::filesystem::path& folder, int installation) {
    std::vector<JsonFields> records;
    for (auto& r : test::JournalRecords(folder)) {
        if (test::Field(r, "installation") == std::to_string(installation) &&
            test::Field(r, "event").starts_with("link "))
            records.push_back(std::move(r));
    }
    return records;
}

std::vector<std::string> Events(const std::vector<JsonFields>& records) {
    std::vector<std::string> events;
    for (const auto& r : records)
        events.push_back(test::Field(r, "event"));
    return events;
}

TEST(LinkLostWithSim, HeadlessEngineJournalsTheLostAndTheRestoredLink) {
    test::TempDir dir;
    test::HeadlessSimProcesses p(dir.Path(), "1 4700 direct program=1\n2 2700 direct\n", 37600);
    std::string errors;
    ASSERT_EQ(p.WriteTable(errors), 0) << errors;
    p.Start("60");
    const DataPaths& paths = p.paths;
    const auto journal = JournalFolder(paths);
    // The plant starts with program 1 running on installation 1.
    ASSERT_TRUE(
        WaitUntil([&] { return p.Control("status 1").find("state=3") != std::string::npos; }, 5000ms));
    // A batch runs and is polled; nothing is lost while the controller answers.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::filesystem::exists(paths.ProtocolFolder(1)) &&
                   !std::filesystem::is_empty(paths.ProtocolFolder(1));
        },
        8000ms));
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(LinkRecordsOf(journal, 1).empty());

    ASSERT_EQ(p.Control("silent 1"), "ok\n");
    ASSERT_TRUE(WaitUntil([&] { return LinkRecordsOf(journal, 1).size() == 1; }, 5000ms));
    ASSERT_EQ(p.Control("resume 1"), "ok\n");
    ASSERT_TRUE(WaitUntil([&] { return LinkRecordsOf(journal, 1).size() >= 2; }, 5000ms));
    std::this_thread::sleep_for(1500ms);

    p.engine->Signal(SIGTERM);
    EXPECT_EQ(p.engine->Wait(5000ms), 0) << p.engine->Stderr();
    p.sim->Signal(SIGTERM);
    EXPECT_EQ(p.sim->Wait(5000ms), 0) << p.sim->Stderr();

    const auto records = LinkRecordsOf(journal, 1);
    ASSERT_EQ(Events(records), (std::vector<std::string>{"link lost", "link restored"}));
    ASSERT_NE(FindField(records[0], "last answer"), nullptr);
    const std::string* restoredLast = FindField(records[1], "last answer");
    ASSERT_NE(restoredLast, nullptr);
    EXPECT_EQ(*restoredLast, *FindField(records[0], "last answer"));
    EXPECT_NE(FindField(records[1], "answer"), nullptr);
    EXPECT_TRUE(LinkRecordsOf(journal, 2).empty()) << "the other controller never stopped answering";
}

}  // namespace
}  // namespace kalvent
