/*
 * Checks what the journal view shows: which records pass a filter, in which order, how they are
 * worded and what the chain line says about the files. The fixture writes five records over two
 * months with a clock it sets by hand, and each test then reads them through ReadJournal or
 * ReadJournalPage, some after damaging the December file. ReadJournal lists everything oldest
 * first, while a page is filtered, limited and newest first. The last test covers the dates typed
 * into the filter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "journal/Journal.h"
#include "journal/JournalView.h"
#include "journal/KeyFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Noon UTC keeps the local date the UTC date in every zone the tests run in.
constexpr long long kNov20 = 1795176000;
constexpr long long kDec01 = 1796126400;
constexpr long long kDec05 = 1796472000;
constexpr long long kDec10 = 1796904000;

// A journal of five records over two month files:
//   Nov 20 login (0), Dec 01 parameter change (1), Dec 05 relay toggled (2),
//   Dec 05 parameter change (1), Dec 10 program download (2)
class JournalViewFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(cfg);
        Journal::Options o;
        // The clock returns whatever when holds at that moment, so one journal can write records
        // of different days.
        o.now = [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(when.load())); };
        auto journal = std::make_unique<Journal>(folder, KeyFilePath(cfg), std::move(o));
        auto add = [&](long long at, JournalEvent e) {
            when = at;
            journal->Record(std::move(e));
            // Each record is flushed before the time moves on, so none can be stamped with the
            // next one's day or land in another month's file.
            ASSERT_TRUE(journal->Flush(10s));
        };
        add(kNov20, JournalEvent("login", 0, "3").Set("old", "0").Set("new", "3"));
        add(kDec01, JournalEvent("parameter change", 1, "3").Set("row", 4).Set("old", "10").Set("new", "12"));
        add(kDec05, JournalEvent("relay toggled", 2, "3").Set("row", 1).Set("old", "-").Set("new", "X"));
        add(kDec05, JournalEvent("parameter change", 1, "3").Set("row", 5).Set("old", "1").Set("new", "2"));
        add(kDec10, JournalEvent("program download", 2, "3").Set("blocks", 94).Set("outcome", "complete"));
    }

    JournalContents Read() { return ReadJournal(folder, KeyFilePath(cfg)); }
    // The limit applies after the filter, and the default of 100 is far above the five records, so
    // it cuts nothing unless a test lowers it.
    JournalRecordPage Page(const JournalFilter& filter = {}, std::size_t most = 100) {
        return ReadJournalPage(folder, KeyFilePath(cfg), filter, most);
    }

    // The events shown for a filter, newest first, as "event/installation".
    std::vector<std::string> Shown(const JournalFilter& filter, std::size_t most = 100) {
        std::vector<std::string> out;
        for (const JournalEntry& e : Page(filter, most).entries)
            out.push_back(e.event + "/" + std::to_string(e.installation));
        return out;
    }

    test::TempDir dir;
    fs::path cfg = dir.Path() / "CFG";
    fs::path folder = dir.Path() / "LOGS" / "JOURNAL";
    std::atomic<long long> when{0};
};

// The filter's values are installation, event, first day and last day. Installation 0 and empty
// texts set no limit.
struct FilterCase {
    const char* name;
    JournalFilter filter;
    std::vector<std::string> shown;
};

class JournalFilterTest : public JournalViewFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(JournalFilterTest, ShowsTheMatchingRecordsNewestFirst) {
    EXPECT_EQ(Shown(GetParam().filter), GetParam().shown);
}

// The conditions must all hold: "AllTogether" has two parameter changes of installation 1 to
// choose from, and the start on December 2 leaves only the one of December 5. "ToOnlyAcrossMonths"
// has to pass over the whole December file to reach November.
INSTANTIATE_TEST_SUITE_P(
    Filters, JournalFilterTest,
    ::testing::Values(
        FilterCase{
            "All",
            {},
            {"program download/2", "parameter change/1", "relay toggled/2", "parameter change/1", "login/0"}},
        FilterCase{"Installation", {2, "", "", ""}, {"program download/2", "relay toggled/2"}},
        FilterCase{"Event", {0, "parameter change", "", ""}, {"parameter change/1", "parameter change/1"}},
        FilterCase{"DaysIncludeBothEnds",
                   {0, "", "2026-12-01", "2026-12-05"},
                   {"parameter change/1", "relay toggled/2", "parameter change/1"}},
        FilterCase{"FromOnly", {0, "", "2026-12-06", ""}, {"program download/2"}},
        FilterCase{"ToOnlyAcrossMonths", {0, "", "", "2026-11-30"}, {"login/0"}},
        FilterCase{"AllTogether", {1, "parameter change", "2026-12-02", ""}, {"parameter change/1"}},
        FilterCase{"Nothing", {3, "", "", ""}, {}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(JournalViewFixture, MostKeepsTheNewestThatPassTheFilter) {
    EXPECT_EQ(Shown({}, 2), (std::vector<std::string>{"program download/2", "parameter change/1"}));
    // Installation 1 has two records, in rows 4 and 5. With room for one, the newer in row 5 must
    // remain.
    const JournalRecordPage page = Page({1, "", "", ""}, 1);
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.entries[0].DetailText(), "row=5  old=1  new=2");
    // The chain check and the event choices cover the whole journal, not only what is listed.
    EXPECT_EQ(page.chain.line, "Prüfung: unverändert (5 Einträge in 2 Dateien)");
    // Five records give four choices, because the parameter change occurs twice.
    EXPECT_EQ(page.kinds.size(), 4u);
}

TEST_F(JournalViewFixture, EntriesCarryTheirDetailsAndTheChainLineSaysIntact) {
    const JournalContents c = Read();
    ASSERT_EQ(c.entries.size(), 5u);
    EXPECT_EQ(c.entries[1].DetailText(), "row=4  old=10  new=12");
    EXPECT_EQ(c.entries[1].level, "3");
    EXPECT_EQ(c.entries[1].local.substr(0, 10), "2026-12-01");
    EXPECT_EQ(c.entries[1].ShownTime().substr(0, 11), "2026-12-01 ");
    // A date of 10 characters, a space and a time of 8 make 19, so the zone offset is not shown.
    EXPECT_EQ(c.entries[1].ShownTime().size(), 19u);
    EXPECT_EQ(c.chain.state, JournalChainState::Intact);
    EXPECT_EQ(c.chain.line, "Prüfung: unverändert (5 Einträge in 2 Dateien)");
    // Each event is offered once and in alphabetical order, not in the order of the records.
    EXPECT_EQ(Page().kinds,
              (std::vector<std::string>{"login", "parameter change", "program download", "relay toggled"}));
}

TEST_F(JournalViewFixture, ChangedRecordIsNamedAndADamagedOneStaysInTheUnfilteredList) {
    const fs::path december = folder / "2026-12.jsonl";
    std::string text = test::ReadFileBytes(december);
    // The second December record changed (old value 10 -> 19), the third made unreadable.
    text.replace(text.find("\"old\":\"10\""), 10, "\"old\":\"19\"");
    // The search runs back from the relay record to the line end before it, so the character
    // replaced is the opening brace. December's file has the changed record at place 1 and this
    // one at place 2.
    text[text.rfind('\n', text.find("relay toggled")) + 1] = 'x';
    test::WriteFileBytes(december, text);
    const JournalContents c = Read();
    EXPECT_EQ(c.chain.state, JournalChainState::Changed);
    EXPECT_EQ(c.chain.file, "2026-12.jsonl");
    EXPECT_EQ(c.chain.record, 1u);
    EXPECT_EQ(c.chain.line, "Prüfung: VERÄNDERT ab Eintrag 1 in 2026-12.jsonl");
    EXPECT_EQ(Shown({}).size(), 5u);
    EXPECT_EQ(Shown({}).at(2), "/0");  // the damaged one, unnamed
    // The damaged record belonged to installation 2, but that can no longer be read, so the filter
    // leaves it out.
    EXPECT_EQ(Shown({2, "", "", ""}), (std::vector<std::string>{"program download/2"}));
    // The changed record and the damaged one are marked, the others not.
    std::vector<bool> marked;
    for (const JournalEntry& e : Page().entries)
        marked.push_back(e.Marked());
    // The list is newest first: the download and the later change stay unmarked although they
    // follow the damage, then come the damaged and the changed record, and last the November
    // login.
    EXPECT_EQ(marked, (std::vector<bool>{false, false, true, true, false}));
}

TEST_F(JournalViewFixture, ChainBreakIsListedMarkedAndCounted) {
    const fs::path december = folder / "2026-12.jsonl";
    std::string text = test::ReadFileBytes(december);
    // The download is record 4 of December, so the break becomes record 5 and the start record 6.
    // On the page they appear in reverse.
    test::WriteFileBytes(december, text.substr(0, text.size() - 20));  // the last record cut short
    {
        Journal::Options o;
        o.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(kDec10)); };
        Journal journal(folder, KeyFilePath(cfg), std::move(o));
        journal.Record(JournalEvent("start", 0, "0"));
        ASSERT_TRUE(journal.Flush(10s));
    }
    const JournalRecordPage page = Page();
    EXPECT_EQ(page.chain.state, JournalChainState::Changed);
    EXPECT_EQ(page.chain.line, "Prüfung: VERÄNDERT ab Eintrag 4 in 2026-12.jsonl, 1 Kettenbruch");
    ASSERT_GE(page.entries.size(), 3u);
    EXPECT_EQ(page.entries[0].event, "start");
    EXPECT_FALSE(page.entries[0].Marked());
    EXPECT_EQ(page.entries[1].event, "chain break");
    EXPECT_TRUE(page.entries[1].Marked());
    EXPECT_TRUE(page.entries[2].Marked());  // the record cut short
}

TEST_F(JournalViewFixture, WithoutKeyOrJournalTheLineSaysSo) {
    fs::remove(KeyFilePath(cfg));
    EXPECT_EQ(Read().chain.state, JournalChainState::NoKey);
    // Without the key nothing can be verified, but the records are still readable and all five are
    // listed.
    EXPECT_EQ(Read().entries.size(), 5u);
    fs::remove_all(folder);
    // The key is still gone here, so a missing journal takes precedence over a missing key.
    EXPECT_EQ(Read().chain.state, JournalChainState::NoJournal);
    EXPECT_EQ(Read().chain.line, "Noch keine Ereignisse aufgezeichnet");
}

// An empty date means that the field sets no limit, while nullopt means that the typed text is
// refused.
struct DateCase {
    const char* typed;
    std::optional<std::string> date;
};

TEST(JournalFilterDate, TakesIsoAndGermanDatesAndRefusesTheRest) {
    // Spaces around the text are ignored, and both forms come out as ISO dates. Day and month need
    // two digits, so "5.12.2026" is refused although its meaning is clear; month 13 and day 32
    // fail on their range.
    const DateCase cases[] = {{"", ""},
                              {"  ", ""},
                              {"2026-12-05", "2026-12-05"},
                              {"05.12.2026", "2026-12-05"},
                              {" 01.01.2027 ", "2027-01-01"},
                              {"2026-13-01", std::nullopt},
                              {"32.12.2026", std::nullopt},
                              {"5.12.2026", std::nullopt},
                              {"2026-1a-01", std::nullopt},
                              {"gestern", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(JournalFilterDate(c.typed), c.date) << c.typed;
}

}  // namespace
}  // namespace kalvent
