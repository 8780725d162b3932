/*
 * Tests how a list of protocol file names is narrowed by a search text, with and without a
 * database, and how a runner does such searches on another thread. Fake databases take the place
 * of the real one: one answers or fails at once, the other blocks inside the search until the test
 * lets it go. Results come back through a callback into a collector guarded by a mutex, on which
 * the test waits before it checks. Tickets tie each result to its request, and a small outage
 * tracker decides when a failure is reported.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "protocols/ProtocolPageSearch.h"
#include "protocols/ProtocolSearchRunner.h"

namespace kalvent {
namespace {

// Finds what it was told to for a given text, or fails like a server that is down.
class FakeDatabase final : public ProtocolDatabaseAdmin {
  public:
    bool CreateTables(const std::string&, std::string&) override { return true; }
    bool DropTables(const std::string&, std::string&) override { return true; }
    bool Connect(const std::string&, bool&, std::string&) override { return true; }
    bool FindProtocols(const std::string& url, int installation, std::string_view text,
                       std::vector<std::string>& files, std::string& error) override {
        // Noted before the failure check, so the arguments of a failed call can be inspected too.
        asked = {url, installation, std::string(text)};
        if (down) {
            error = "connection refused";
            return false;
        }
        files = found;
        return true;
    }

    bool down = false;
    std::vector<std::string> found;
    std::tuple<std::string, int, std::string> asked;
};

const std::vector<std::string> kListed = {"E3_261201_080000.XLS", "E3_261202_080000.XLS",
                                          "E3_261203_080000.XLS"};

TEST(ProtocolSearch, FileNamesAreSearchedWithoutADatabase) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // The empty text keeps the whole list, and "xls" finds names ending in "XLS", so case does not
    // matter.
    const Case cases[] = {
        {"", kListed},
        {"261202", {kListed[1]}},
        {"xls", kListed},
        {"E4_", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchProtocols(kListed, c.text, {}).names, c.names) << c.text;
}

TEST(ProtocolSearch, TheDatabaseFindsByContentButAddsNothingTheListLacks) {
    FakeDatabase db;
    db.found = {"LOGS/E3/E3_261203_080000.XLS", "LOGS/E3/E3_251203_080000.XLS"};
    // No listed name contains "4711", so the one hit comes from the database. Its folder part is
    // ignored when matched against the list, and the 251203 file is dropped because the list lacks
    // it.
    const auto result = SearchProtocols(kListed, "4711", {&db, "sqlite:/x", 3});
    EXPECT_EQ(result.names, std::vector<std::string>{kListed[2]});
    EXPECT_TRUE(result.databaseError.empty());
    EXPECT_EQ(db.asked, std::make_tuple(std::string("sqlite:/x"), 3, std::string("4711")));
}

TEST(ProtocolSearch, ADatabaseThatFailsLeavesTheNameSearchAndSaysWhy) {
    FakeDatabase db;
    db.down = true;
    const auto result = SearchProtocols(kListed, "261201", {&db, "", 3});
    EXPECT_EQ(result.names, std::vector<std::string>{kListed[0]});
    EXPECT_EQ(result.databaseError, "connection refused");
}

// Holds every search until released, and says which thread asked.
class HeldDatabase final : public ProtocolDatabaseAdmin {
  public:
    bool CreateTables(const std::string&, std::string&) override { return true; }
    bool DropTables(const std::string&, std::string&) override { return true; }
    bool Connect(const std::string&, bool&, std::string&) override { return true; }
    bool FindProtocols(const std::string&, int, std::string_view text, std::vector<std::string>& files,
                       std::string&) override {
        std::unique_lock lock(mutex);
        asked.emplace_back(text);
        threads.push_back(std::this_thread::get_id());
        ++holding;
        // Wakes WaitHolding. Both kinds of waiter share this condition variable, so notify_one
        // could wake the wrong one.
        changed.notify_all();
        // The wait gives up the mutex, which lets Release and WaitHolding get in while the search
        // is held.
        changed.wait(lock, [this] { return released > 0; });
        // Each release lets exactly one search through. Releases are counted, so one given before
        // its search arrives is not lost.
        --released;
        --holding;
        files = {"LOGS/E3/" + std::string(text)};
        return true;
    }
    void Release() {
        const std::lock_guard lock(mutex);
        ++released;
        changed.notify_all();
    }
    void WaitHolding() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return holding > 0; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    int holding = 0;
    int released = 0;
    std::vector<std::string> asked;
    std::vector<std::thread::id> threads;
};

struct Delivered {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::uint64_t, std::vector<std::string>>> results;

    void Take(std::uint64_t ticket, const ProtocolSearchResult& result) {
        const std::lock_guard lock(mutex);
        results.emplace_back(ticket, result.names);
        arrived.notify_all();
    }
    void WaitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        // Tests the count under the lock, so results that arrived before the call are seen as
        // well.
        arrived.wait(lock, [&] { return results.size() >= count; });
    }
};

// A request made while a search runs waits; a newer one replaces it, so a database that is slow
// is asked for the newest text next and never for every keystroke in between.
TEST(ProtocolSearchRunner, OneSearchRunsAndOnlyTheNewestWaitingRequestFollows) {
    const std::vector<std::string> listed = {"a", "b", "c"};
    HeldDatabase db;
    Delivered delivered;
    // Database, collector and tickets are declared outside the inner block so that they outlive
    // the runner, whose callback and requests refer to them.
    SearchTickets tickets;
    {
        ProtocolSearchRunner runner(
            [&](std::uint64_t ticket, ProtocolSearchResult result) { delivered.Take(ticket, result); });
        runner.Run(tickets.Issue(), listed, "a", {&db, "", 3});
        // Makes sure "a" is already being searched. Without this, "b" or "c" could replace it
        // while it still waited, and "a" would never be asked.
        db.WaitHolding();
        runner.Run(tickets.Issue(), listed, "b", {&db, "", 3});
        const std::uint64_t newest = tickets.Issue();
        runner.Run(newest, listed, "c", {&db, "", 3});
        db.Release();
        // The second release is for "c" and may come before that search starts. A search for "b"
        // would use it up.
        db.Release();
        delivered.WaitFor(2);
        EXPECT_TRUE(tickets.Newest(newest));
        // Tickets count from 1: "a" got 1, "b" got 2 and "c" got 3.
        EXPECT_FALSE(tickets.Newest(1));
    }
    EXPECT_EQ(db.asked, (std::vector<std::string>{"a", "c"}));
    // Stops here on a wrong count, as the next checks index into the results.
    ASSERT_EQ(delivered.results.size(), 2u);
    EXPECT_EQ(delivered.results[0], (std::pair<std::uint64_t, std::vector<std::string>>{1, {"a"}}));
    EXPECT_EQ(delivered.results[1], (std::pair<std::uint64_t, std::vector<std::string>>{3, {"c"}}));
    for (const auto& id : db.threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(ProtocolSearchRunner, EndsWithoutAnyRequestAndAfterTheLastOne) {
    {
        ProtocolSearchRunner idle([](std::uint64_t, ProtocolSearchResult) {});
    }
    FakeDatabase db;
    Delivered delivered;
    {
        ProtocolSearchRunner runner(
            [&](std::uint64_t ticket, ProtocolSearchResult result) { delivered.Take(ticket, result); });
        // The ticket is the caller's own number here, and must come back unchanged.
        runner.Run(7, kListed, "261203", {&db, "", 3});
        delivered.WaitFor(1);
    }
    EXPECT_EQ(delivered.results.front().first, 7u);
}

// A database that stays away is told once, and again only after it came back and went again.
TEST(ProtocolSearchRunner, AnOutageIsToldOnce) {
    SearchOutage outage;
    const ProtocolSearchResult ok{{"x"}, ""};
    const ProtocolSearchResult down{{}, "connection refused"};
    const struct {
        const ProtocolSearchResult* result;
        // Step 1 tells the outage, steps 2 and 3 stay quiet, the success in step 4 resets it, and
        // step 5 tells again.
        bool tell;
    } steps[] = {{&ok, false}, {&down, true}, {&down, false}, {&down, false}, {&ok, false}, {&down, true}};
    int k = 0;
    for (const auto& s : steps)
        EXPECT_EQ(outage.TellAfter(*s.result), s.tell) << "step " << k++;
}

}  // namespace
}  // namespace kalvent
