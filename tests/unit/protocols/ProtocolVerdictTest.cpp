#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "journal/Journal.h"
#include "journal/KeyFile.h"
#include "journal/SealedProtocol.h"
#include "protocols/ProtocolVerdict.h"
#include "protocols/SealMarkRunner.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The journal names a protocol by the path the recorder used, on whatever system it ran: the
// close is found by the file name alone, and a protocol whose name merely contains it is not meant.
TEST(JournalClosesTest, FoundByFileNameWhateverThePathLooksLike) {
    test::TempDir dir;
    const fs::path folder = dir.Path() / "JOURNAL";
    const fs::path key = KeyFilePath(dir.Path() / "CFG");
    fs::create_directories(dir.Path() / "CFG");
    HashKey unused;
    ASSERT_TRUE(LoadOrCreateKey(key, unused, nullptr));
    ChainHash hash{};
    hash[0] = 0xab;
    {
        Journal journal(folder, key, {});
        journal.Record(
            SealedCloseEvent({"C:\\Kalvent\\LOGS\\E2\\E2_121226_101500.XLS", 7, true, hash}, 2, "0"));
        journal.Record(SealedCloseEvent({"/x/E2_121226_101500.XLS.bak", 9, true, hash}, 2, "0"));
        journal.Record(SealedCloseEvent({"LOGS/E2/E2_121226_101500.XLS", 3, false, hash}, 2, "0"));
        ASSERT_TRUE(journal.Flush(10s));
    }
    const JournalCloses all = ReadJournalCloses(folder);
    ASSERT_EQ(all.count("E2_121226_101500.XLS"), 1u);
    const std::vector<JournalClose>& closes = all.at("E2_121226_101500.XLS");
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0].lines, 7u);
    EXPECT_TRUE(closes[0].sealed);
    EXPECT_TRUE(closes[0].hasHash);
    EXPECT_EQ(closes[0].hash, hash);
    EXPECT_TRUE(closes[0].where.ends_with(".jsonl record 1")) << closes[0].where;
    EXPECT_EQ(closes[1].lines, 3u);
    EXPECT_FALSE(closes[1].sealed);
    EXPECT_FALSE(closes[1].hasHash);
}

// The marks come from a thread of the runner's own, one per protocol in the order listed.
TEST(SealMarkRunnerTest, MarksComeInOrderFromAnotherThread) {
    test::TempDir dir;
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::size_t> indices;
    std::vector<std::thread::id> threads;
    SealMarkRunner runner([&](std::uint64_t ticket, std::size_t index, SealMark mark) {
        EXPECT_EQ(ticket, 4u);
        EXPECT_EQ(mark.state, ProtocolVerdictState::NotSealed);
        const std::lock_guard lock(mutex);
        indices.push_back(index);
        threads.push_back(std::this_thread::get_id());
        done.notify_all();
    });
    runner.Run(4, {dir.Path() / "E1_a.XLS", dir.Path() / "E1_b.XLS", dir.Path() / "E1_c.XLS"},
               DataPaths(dir.Path(), dir.Path() / "lab"));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, 10s, [&] { return indices.size() == 3; }));
    EXPECT_EQ(indices, (std::vector<std::size_t>{0, 1, 2}));
    for (const auto& id : threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace kalvent
