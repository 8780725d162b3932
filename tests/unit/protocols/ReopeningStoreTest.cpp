#include <gtest/gtest.h>

#include "protocols/ReopeningStore.h"

namespace kalvent {
namespace {

// A connection that works until the test breaks it.
class Connection final : public ProtocolLineStore {
  public:
    // Kept as a reference so that a flag flipped later reaches a connection already handed to the
    // store; the flag has to outlive both.
    explicit Connection(bool& broken) : broken_(broken) {}
    bool Store(const std::vector<ProtocolLineCopy>&, std::string& error) override {
        if (broken_)
            error = "server closed the connection";
        return !broken_;
    }
    bool Held(const std::vector<ProtocolFileKey>& files, std::vector<HeldLines>& held,
              std::string& error) override {
        // One empty entry per file asked for, set before the flag is looked at, so the sizes match
        // even when the call fails.
        held.assign(files.size(), {});
        return Store({}, error);
    }

  private:
    bool& broken_;
};

TEST(ReopeningStore, OpensWhenFirstNeededAndAfreshAfterAFailure) {
    int opened = 0;
    bool serverUp = false;
    bool broken = false;
    ReopeningStore store(
        [&](const std::string& url, const std::filesystem::path& root,
            std::string& error) -> std::unique_ptr<ProtocolLineStore> {
            EXPECT_EQ(url, "sqlite:/db");
            EXPECT_EQ(root, std::filesystem::path("/root"));
            // Counted before the server check, so a refused attempt counts too: one refusal and
            // one success make the 2 expected below.
            ++opened;
            if (!serverUp) {
                error = "refused";
                return nullptr;
            }
            return std::make_unique<Connection>(broken);
        },
        "sqlite:/db", "/root");
    EXPECT_EQ(opened, 0);
    std::string error;
    const std::vector<ProtocolLineCopy> lines = {{1, "LOGS/E1/E1_a.XLS", 1, "x"}};
    EXPECT_FALSE(store.Store(lines, error));
    EXPECT_EQ(error, "refused");
    serverUp = true;
    EXPECT_TRUE(store.Store(lines, error));
    EXPECT_TRUE(store.Store(lines, error));
    EXPECT_EQ(opened, 2);  // the open connection is kept while it works
    broken = true;
    EXPECT_FALSE(store.Store(lines, error));
    broken = false;
    EXPECT_TRUE(store.Store(lines, error));
    EXPECT_EQ(opened, 3);  // a failed connection is not used again
    std::vector<HeldLines> held;
    broken = true;
    EXPECT_FALSE(store.Held({{1, "LOGS/E1/E1_a.XLS"}}, held, error));
    broken = false;
    EXPECT_TRUE(store.Held({{1, "LOGS/E1/E1_a.XLS"}}, held, error));
    EXPECT_EQ(opened, 4);  // nor after a failed look-up
}

TEST(ReopeningStore, WithoutADatabaseLibraryEveryStoreFailsWithTheReason) {
    ReopeningStore store({}, "", "/root");
    std::string error;
    // The empty function leaves nothing to open with, so the reason has to come from the store
    // itself.
    EXPECT_FALSE(store.Store({{1, "f", 1, "x"}}, error));
    EXPECT_NE(error.find("database library"), std::string::npos);
}

}  // namespace
}  // namespace kalvent
