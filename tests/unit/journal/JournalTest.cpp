/*
 * Checks the journal from writing to verifying: JSON escaping, the chained records of a month's
 * file, the writer's recovery after damage, write errors, logins and time stamps. Most tests share
 * a fixture that writes records through a Journal at a fixed time, edits the bytes of the closed
 * file and then has CheckJournal name the first bad record. Records count from 1 in these checks,
 * and 0 means that none is bad. The writer must have run once before a check, since the check
 * loads the key that the writer left in the configuration folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "journal/Journal.h"
#include "journal/JournalChain.h"
#include "journal/JournalTime.h"
#include "journal/JsonLine.h"
#include "journal/KeyFile.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "support/FileBytes.h"
#include "support/JournalRecords.h"
#include "support/LineStart.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::Field;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The records of a journal file; a damaged one reads as no fields when it is allowed.
std::vector<JsonFields> Records(const std::string& content, bool damagedAllowed = false) {
    std::vector<JsonFields> out;
    std::istringstream in(content);
    for (std::string line; std::getline(in, line);) {
        JsonFields f;
        // The line is parsed in either case; damagedAllowed only keeps a failure from failing the
        // test. The entry is added even then, so index k stays line k + 1 of the file.
        EXPECT_TRUE(ParseJsonLine(line, f) || damagedAllowed) << line;
        out.push_back(std::move(f));
    }
    return out;
}

// The text is what goes in, and json is the value expected in the line, with its surrounding
// quotes.
struct Escape {
    const char* name;
    std::string text;
    std::string json;
};

class JsonEscapeTest : public ::testing::TestWithParam<Escape> {};

TEST_P(JsonEscapeTest, IsValidJsonAndReadsBack) {
    const std::string line = JsonLine().Add("name", GetParam().text).Text();
    EXPECT_EQ(line, "{\"name\":" + GetParam().json + "}");
    JsonFields f;
    ASSERT_TRUE(ParseJsonLine(line, f));
    const bool valid = GetParam().json.find("\\ufffd") == std::string::npos;
    EXPECT_EQ(Field(f, "name"), valid ? GetParam().text : "Hei\xEF\xBF\xBD");
}

INSTANTIATE_TEST_SUITE_P(
    Names, JsonEscapeTest,
    ::testing::Values(Escape{"Quote", "a\"b", "\"a\\\"b\""},
                      Escape{"Backslash", "C:\\Kalvent", "\"C:\\\\Kalvent\""},
                      Escape{"LineEnds", "a\r\nb\t", "\"a\\r\\nb\\t\""},
                      Escape{"Control", std::string("x\x01y\x7f", 4), "\"x\\u0001y\\u007f\""},
                      Escape{"Umlaut", "Kammertemper\xC3\xA4tur", "\"Kammertemper\xC3\xA4tur\""},
                      Escape{"NoUtf8", "Hei\xDF", "\"Hei\\ufffd\""}),
    [](const auto& c) { return std::string(c.param.name); });

// A journal in a temporary folder with a fixed time, written and flushed record by record.
class JournalFixture : public ::testing::Test {
  protected:
    JournalFixture() { fs::create_directories(cfg); }
    // The fixed time is 2026-11-30 00:53:20 UTC, which puts each record into the file named by the
    // member month. The short retry lets a failed write be repeated many times within one test.
    // The fault callback writes to the fixture, so a journal must not outlive it; the tests hold
    // theirs in local variables.
    std::unique_ptr<Journal> Open(AppendOpener open = OpenAppendFile) {
        Journal::Options o;
        o.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1796000000)); };
        o.retry = 5ms;
        o.open = std::move(open);
        o.onFault = [this](const fs::path& p) { faults.push_back(p); };
        return std::make_unique<Journal>(folder, KeyFilePath(cfg), std::move(o));
    }
    // Record k belongs to installation k and row k, so a test can tell the three apart. The
    // journal is destroyed on return, which lets a test change the file without a writer still
    // holding it.
    void WriteThree() {
        auto j = Open();
        for (int k = 1; k <= 3; ++k)
            j->Record(JournalEvent("parameter change", k, "5").Set("row", k).Set("old", "1").Set("new", "2"));
        ASSERT_TRUE(j->Flush(10s));
    }
    fs::path File() const { return JournalFile(folder, month); }
    // The file name goes into the check along with the bytes, because the start of the chain is
    // made from the key and the name. The same bytes under another name would not verify.
    JournalCheck Check() {
        HashKey key;
        EXPECT_EQ(LoadKey(KeyFilePath(cfg), key), KeyStatus::Ok);
        return CheckJournal(key, File().filename().string(), ReadFileBytes(File()));
    }

    // The order matters: cfg and folder are built from dir, and members are initialised in the
    // order of their declaration. The folder itself is removed last.
    test::TempDir dir;
    fs::path cfg = dir.Path() / "CFG";
    fs::path folder = dir.Path() / "LOGS" / "JOURNAL";
    std::string month = "2026-11";
    std::vector<fs::path> faults;
};

TEST_F(JournalFixture, RecordsCarryTimesLevelEventAndFieldsAndVerify) {
    WriteThree();
    const auto records = Records(ReadFileBytes(File()));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Field(records[1], "utc"), "2026-11-30T00:53:20Z");
    EXPECT_EQ(Field(records[1], "event"), "parameter change");
    EXPECT_EQ(Field(records[1], "installation"), "2");
    EXPECT_EQ(Field(records[1], "level"), "5");
    EXPECT_EQ(Field(records[1], "row"), "2");
    EXPECT_EQ(Field(records[1], "new"), "2");
    EXPECT_EQ(Field(records[1], "mac").size(), 64u);
    const JournalCheck c = Check();
    EXPECT_EQ(c.records, 3u);
    EXPECT_EQ(c.firstBad, 0u) << c.problem;
    EXPECT_TRUE(faults.empty());
}

// The apply function changes the bytes of a file with three good records; record is the place,
// from 1, at which the check must first object.
struct JournalDamage {
    const char* name;
    std::function<void(std::string&)> apply;
    std::size_t record;
    const char* says;
};

// The parameter comes through WithParamInterface because JournalFixture already derives from Test;
// TestWithParam would bring in a second Test base.
class JournalDamageTest : public JournalFixture, public ::testing::WithParamInterface<JournalDamage> {};

std::size_t RecordStart(const std::string& s, int record) {
    return test::LineStart(s, record);
}

TEST_P(JournalDamageTest, IsFoundAndNamesTheRecord) {
    WriteThree();
    std::string bytes = ReadFileBytes(File());
    GetParam().apply(bytes);
    WriteFileBytes(File(), bytes);
    const JournalCheck c = Check();
    EXPECT_EQ(c.firstBad, GetParam().record);
    EXPECT_NE(c.problem.find(GetParam().says), std::string::npos) << c.problem;
}

// A record is bound to all that stands before it. With record 2 deleted, the old record 3 moves to
// place 2 and no longer fits its predecessor; a copy of record 1 at the end is genuine by itself
// but does not follow record 3. In "OneCharacter" the offset 7 skips "new":" with its quotes and
// reaches the value.
INSTANTIATE_TEST_SUITE_P(
    Journal, JournalDamageTest,
    ::testing::Values(
        JournalDamage{"OneCharacter",
                      [](std::string& s) { s[s.find("\"new\":\"2\"", RecordStart(s, 2)) + 7] = '3'; }, 2,
                      "record 2 does not match"},
        JournalDamage{
            "DeletedRecord",
            [](std::string& s) { s.erase(RecordStart(s, 2), RecordStart(s, 3) - RecordStart(s, 2)); }, 2,
            "record 2 does not match"},
        JournalDamage{"AppendedRecord", [](std::string& s) { s += s.substr(0, RecordStart(s, 2)); }, 4,
                      "record 4 does not match"},
        JournalDamage{"CutShort", [](std::string& s) { s.resize(s.size() - 30); }, 3,
                      "record 3 is cut short"},
        JournalDamage{"DamagedLine", [](std::string& s) { s.insert(RecordStart(s, 2), "garbage\n"); }, 2,
                      "record 2 is damaged"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(JournalFixture, CutFileGetsAChainBreakAndANewSegment) {
    WriteThree();
    std::string bytes = ReadFileBytes(File());
    // Dropping 30 bytes takes the line end and the tail of record 3, as when a write stops
    // halfway.
    WriteFileBytes(File(), bytes.substr(0, bytes.size() - 30));
    {
        // The inner block destroys the journal before the file is read again.
        auto j = Open();
        j->Record(JournalEvent("start", 0, "0"));
        ASSERT_TRUE(j->Flush(10s));
    }
    const auto records = Records(ReadFileBytes(File()), true);
    // Three old lines, the chain break and the start record make five. The cut line does not
    // parse, which is why Records is told to allow damage.
    ASSERT_EQ(records.size(), 5u);  // the cut record stays, closed by a line end
    EXPECT_EQ(Field(records[3], "event"), "chain break");
    EXPECT_EQ(Field(records[3], "line"), "3");
    EXPECT_EQ(Field(records[4], "event"), "start");
    const JournalCheck c = Check();
    EXPECT_EQ(c.firstBad, 3u);  // the loss stays visible
    EXPECT_EQ(c.breaks, 1u);
    // The segment is what follows the last break. It verifies by itself although the file as a
    // whole is still bad from record 3.
    EXPECT_EQ(c.segmentBad, 0u) << c.segmentProblem;
    // A second start finds the segment whole and adds no further break.
    {
        auto j = Open();
        j->Record(JournalEvent("start", 0, "0"));
        ASSERT_TRUE(j->Flush(10s));
    }
    EXPECT_EQ(Records(ReadFileBytes(File()), true).size(), 6u);
    EXPECT_EQ(Check().segmentBad, 0u);
}

// A journal the writer found damaged and went on with: records 1-3 as written, the damage, then
// the writer's chain break and a "start" record.
struct BreakTamper {
    const char* name;
    std::function<void(std::string&)> damage;  // before the writer opens the file again
    std::function<void(std::string&)> tamper;  // after it wrote the break
    std::size_t record;
    const char* says;
};

class JournalBreakTamperTest : public JournalFixture, public ::testing::WithParamInterface<BreakTamper> {};

// The record that holds the text.
int LineOf(const std::string& s, std::string_view text) {
    // The line ends before the text are counted, so a text in the first line gives 1. The text
    // must occur in s, as a failed search gives no usable position; the test asserts that the
    // break is there before it tampers.
    const auto at = static_cast<std::ptrdiff_t>(s.find(text));
    return static_cast<int>(std::count(s.begin(), s.begin() + at, '\n')) + 1;
}

void EraseRecords(std::string& s, int first, int last) {
    // Both ends are included, and the records after last move up by last - first + 1 places.
    s.erase(RecordStart(s, first), RecordStart(s, last + 1) - RecordStart(s, first));
}

// The file is changed twice: the first damage makes the writer add a break, and the second change
// tries to hide something about it. The break must therefore vouch for all that stood before it,
// damaged lines included.
TEST_P(JournalBreakTamperTest, IsFoundAtTheBreakOrBefore) {
    WriteThree();
    std::string bytes = ReadFileBytes(File());
    GetParam().damage(bytes);
    WriteFileBytes(File(), bytes);
    {
        auto j = Open();
        j->Record(JournalEvent("start", 0, "0"));
        ASSERT_TRUE(j->Flush(10s));
    }
    bytes = ReadFileBytes(File());
    ASSERT_NE(bytes.find("chain break"), std::string::npos);
    GetParam().tamper(bytes);
    WriteFileBytes(File(), bytes);
    const JournalCheck c = Check();
    EXPECT_EQ(c.firstBad, GetParam().record) << c.problem;
    EXPECT_NE(c.problem.find(GetParam().says), std::string::npos) << c.problem;
}

// After this damage the break is record 4 and the start record 5. With the garbage line put in
// instead, the three good records take places 1, 3 and 4, so the break is record 5.
const auto kCutThird = [](std::string& s) { s.resize(s.size() - 30); };
const auto kGarbageSecond = [](std::string& s) { s.insert(RecordStart(s, 2), "garbage\n"); };

// Removing the garbage line leaves records 1 to 3 in perfect order, and only the break, now at
// place 4 instead of 5, can show the loss. A copy put in at place 2 is found there already, before
// the break is reached. Without its first record the file begins with one that does not fit the
// start of the chain.
INSTANTIATE_TEST_SUITE_P(
    Journal, JournalBreakTamperTest,
    ::testing::Values(
        BreakTamper{"PrefixBeforeTheBreakRemoved", kCutThird,
                    [](std::string& s) { s.erase(0, RecordStart(s, LineOf(s, "chain break"))); }, 1,
                    "record 1 is a chain break that does not verify"},
        BreakTamper{"DamagedRecordBeforeTheBreakRemoved", kGarbageSecond,
                    [](std::string& s) { EraseRecords(s, 2, 2); }, 4,
                    "record 4 is a chain break that does not verify"},
        BreakTamper{"RecordInsertedBeforeTheBreak", kGarbageSecond,
                    [](std::string& s) { s.insert(RecordStart(s, 2), s.substr(0, RecordStart(s, 2))); }, 2,
                    "record 2 does not match"},
        BreakTamper{"FirstRecordRemoved", kCutThird, [](std::string& s) { EraseRecords(s, 1, 1); }, 1,
                    "record 1 does not match"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(JournalFixture, BreakOfTheFormerRuleDoesNotHideARemovedPrefix) {
    // Formerly a chain break linked to the file's start and did not say where it stood, so a file
    // cut down to its break and what followed verified.
    WriteThree();
    // WriteThree has run only to create the key and the folder; its records are replaced below.
    HashKey key;
    ASSERT_EQ(LoadKey(KeyFilePath(cfg), key), KeyStatus::Ok);
    const JournalTime time =
        FormatJournalTime(std::chrono::system_clock::time_point(std::chrono::seconds(1796000000)));
    JournalEvent old("chain break", 0, "");
    old.Set("line", 3).Set("problem", "record 3 is cut short (no line end)");
    ChainHash hash;
    // The break is sealed directly onto the start of the chain, and hash receives its link, onto
    // which the start record is then sealed. Both seals are thus correct, and only the form of the
    // break can give it away.
    std::string bytes =
        SealedRecord(key, JournalChainStart(key, File().filename().string()), RecordText(old, time), hash);
    bytes += SealedRecord(key, hash, RecordText(JournalEvent("start", 0, "0"), time), hash);
    WriteFileBytes(File(), bytes);
    const JournalCheck c = Check();
    EXPECT_EQ(c.firstBad, 1u) << c.problem;
    EXPECT_NE(c.problem.find("chain break of the former kind"), std::string::npos) << c.problem;
}

TEST_F(JournalFixture, UnwritableJournalIsToldOnceAndRetried) {
    bool full = true;
    // The gate refuses each append while full is set and otherwise passes it on. It holds a
    // pointer, so that clearing the flag also opens a target which the journal has already opened.
    struct Gate final : AppendTarget {
        std::unique_ptr<AppendTarget> real;
        bool* full;
        bool Append(std::string_view b) override { return !*full && real->Append(b); }
    };
    auto j = Open([&](const fs::path& p) -> std::unique_ptr<AppendTarget> {
        auto g = std::make_unique<Gate>();
        g->real = OpenAppendFile(p);
        g->full = &full;
        return g;
    });
    j->Record(JournalEvent("login", 0, "3"));
    j->Record(JournalEvent("logout", 0, "3"));
    // Nothing can be written, so Flush gives up after its time limit and returns false. The
    // records must stay queued for the next attempt.
    EXPECT_FALSE(j->Flush(100ms));
    full = false;
    ASSERT_TRUE(j->Flush(10s));
    // With a retry every 5 ms the write fails many times in 100 ms, yet the fault is told once.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], File());
    const auto records = Records(ReadFileBytes(File()));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Field(records[0], "event"), "login");
    EXPECT_EQ(Check().firstBad, 0u);
}

#ifndef _WIN32
// A link in place of the month's file: the record is not written through it, and the write
// error is told as for any journal that cannot be written.
TEST_F(JournalFixture, AFileReplacedByALinkIsNotWrittenThrough) {
    WriteThree();
    const fs::path elsewhere = dir.Path() / "elsewhere.jsonl";
    fs::rename(File(), elsewhere);
    fs::create_symlink(elsewhere, File());
    // The contents are taken before the journal opens, so even a chain break or a single line end
    // written through the link would show.
    const std::string before = ReadFileBytes(elsewhere);
    auto j = Open();
    j->Record(JournalEvent("login", 0, "3"));
    EXPECT_FALSE(j->Flush(100ms));
    EXPECT_EQ(ReadFileBytes(elsewhere), before);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], File());
}
#endif

TEST(JournalLoginTest, LoginsAreRecordedWithoutTheCode) {
    test::TestContext tc;
    Context& ctx = *tc.ctx;
    CreateFolderTree(ctx.paths);
    ASSERT_TRUE(ctx.passCodes.SetCode(4, u"Schinken42"));
    StartJournal(ctx);
    Login(ctx, u"Schinken42");
    Logout(ctx);
    // This code is wrong and contains a quote, so it would also show up if it were escaped into
    // the record.
    Login(ctx, u"Wurst\"7");
    ASSERT_TRUE(ctx.journal->Flush(10s));
    std::string all;
    // This journal runs on the context's own time, so every file in the folder is read rather than
    // one named month.
    for (const auto& f : fs::directory_iterator(JournalFolder(ctx.paths)))
        all += ReadFileBytes(f.path());
    // Only the leading part of each code is searched for, so a shortened code would be found too.
    EXPECT_EQ(all.find("Schinken"), std::string::npos);
    EXPECT_EQ(all.find("Wurst"), std::string::npos);
    const auto records = Records(all);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Field(records[0], "event"), "login");
    EXPECT_EQ(Field(records[0], "old"), "0");
    EXPECT_EQ(Field(records[0], "new"), "4");
    EXPECT_EQ(Field(records[1], "event"), "logout");
    EXPECT_EQ(Field(records[1], "old"), "4");
    // The logout came first, so the refused login is recorded at level 0.
    EXPECT_EQ(Field(records[2], "event"), "login refused");
    EXPECT_EQ(Field(records[2], "level"), "0");
}

}  // namespace
}  // namespace kalvent

namespace kalvent {
namespace {

#ifndef _WIN32  // TZ rules in POSIX form
// The local time carries the zone's offset as +hhmm whatever the C library's %z would print.
TEST(JournalTimeTest, LocalTimeCarriesTheOffsetOfItsZone) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        const char* local;
    };
    // 2026-12-31 22:30:00 UTC: the half-hour zone is already in the next year.
    const auto when = std::chrono::system_clock::from_time_t(1798756200);
    // POSIX zone rules count the offset westwards, so "-5:30" lies east of UTC: 22:30 + 5:30 gives
    // 04:00 on the next day. The month must stay 2026-12 even there, because the journal's files
    // follow UTC.
    for (const Case& c :
         {Case{"UTC0", "2026-12-31T22:30:00+0000"}, Case{"<+0530>-5:30", "2027-01-01T04:00:00+0530"},
          Case{"<-03>3", "2026-12-31T19:30:00-0300"}}) {
        setenv("TZ", c.tz, 1);
        // The C library takes over a changed TZ for certain only after tzset.
        tzset();
        const JournalTime t = FormatJournalTime(when);
        EXPECT_EQ(t.utc, "2026-12-31T22:30:00Z") << c.tz;
        EXPECT_EQ(t.local, c.local) << c.tz;
        EXPECT_EQ(t.month, "2026-12") << c.tz;
    }
    // The zone belongs to the whole process, so later tests would see the last case. An unset TZ
    // is unset again, as an empty value is not the same.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
#endif

}  // namespace
}  // namespace kalvent
