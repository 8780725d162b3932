/*
 * Checks how SearchProtocols narrows a list of protocol file names to those matching a text, by
 * the name itself and, where a database is passed, also by what that database finds. The fake
 * stands in for the server: a test sets found or down first, the search then calls FindProtocols,
 * and the test reads the question back from asked. The list passed in bounds the result, and a
 * database error is reported beside the names instead of replacing them.
 */
#include <gtest/gtest.h>

#include "protocols/ProtocolSearch.h"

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
        // Recorded before the check of down, so a refused call leaves its question too. The text
        // is copied because a string_view does not own its characters.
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
    // An empty text keeps the whole list, and "xls" matches ".XLS", so letter case does not count.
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
    // "4711" occurs in no listed name, so the hit can come from the database alone. Its paths are
    // compared by their last part: E3_261203 is kListed[2], E3_251203 is not listed and drops out.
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

}  // namespace
}  // namespace kalvent
