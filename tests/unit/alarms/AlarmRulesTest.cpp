// The rules file: good and bad lines, the default file, a file too large to be one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "alarms/AlarmRulesFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

// Runs rule lines through ParseAlarmRules and checks both results it gives side by side: the rules
// it took and the errors for the lines it left out. Tables of good and bad lines fix the settings,
// the defaults and the wording of the errors. The remaining tests go through a file on disk, where
// LoadAlarmRules falls back to the default rules and SaveAlarmRulesText stores the text as it was
// typed. A rule's key, the normalized form of what it watches, ties these together, since two
// rules clash when their keys are equal and their installations overlap.
struct GoodLine {
    const char* line;
    AlarmKind kind;
    int installation;
    int priority;
    long long delayMs;
    const char* key;
};

class GoodRuleLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodRuleLine, IsTakenWithItsSettings) {
    const GoodLine& c = GetParam();
    const AlarmRules r = ParseAlarmRules(c.line);
    // The message after << is evaluated just when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.rules.size(), 1u);
    const AlarmRule& rule = r.rules.front();
    EXPECT_EQ(rule.kind, c.kind);
    EXPECT_EQ(rule.installation, c.installation);
    EXPECT_EQ(rule.priority, c.priority);
    EXPECT_EQ(rule.delayMs, c.delayMs);
    // The key leaves out installation, priority and delay, which are checked on their own above.
    EXPECT_EQ(rule.key, c.key);
    EXPECT_EQ(rule.line, 1);
}

// Without prio and anlage a rule gets priority 2 and the whole plant. Keys are normalized: "2,5"
// becomes 2.50, 2h becomes 7200s, and programmes 9,3,9 become 3,9, sorted and without the
// duplicate. The time in "nach" belongs to the key and leaves delayMs at 0, while verzoegerung=10m
// gives 600000 ms. A trailing \r and a leading UTF-8 byte order mark are skipped. The mark is a
// literal of its own because the "a" after it would otherwise be read as another hex digit of
// \xBF.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodRuleLine,
    ::testing::Values(
        GoodLine{"stille anlage=* prio=1 nach=30s", AlarmKind::Silence, kWholePlant, 1, 0, "stille nach=30s"},
        GoodLine{"kammer anlage=3 abweichung=2,5 verzoegerung=10m", AlarmKind::ChamberDeviation, 3, 2, 600000,
                 "kammer abweichung=2.50"},
        GoodLine{"\tKAMMER   abweichung=5  # upper case and a comment", AlarmKind::ChamberDeviation,
                 kWholePlant, 2, 0, "kammer abweichung=5.00"},
        GoodLine{"kern anlage=24 prio=3 ziel=-18 innerhalb=2h richtung=kuehlen programme=9,3,9",
                 AlarmKind::CoreTarget, 24, 3, 0,
                 "kern ziel=-18.00 innerhalb=7200s richtung=kuehlen programme=3,9"},
        GoodLine{"kern ziel=72 innerhalb=90m richtung=heizen programme=*", AlarmKind::CoreTarget, kWholePlant,
                 2, 0, "kern ziel=72.00 innerhalb=5400s richtung=heizen programme=*"},
        GoodLine{"charge", AlarmKind::BatchVerdict, kWholePlant, 2, 0, "charge"},
        GoodLine{"eingang anlage=1 eingang=16 verzoegerung=5s\r", AlarmKind::Input, 1, 2, 5000,
                 "eingang eingang=16"},
        GoodLine{"aufzeichnung frei_mb=500 rueckstau=15m", AlarmKind::RecordAtRisk, kWholePlant, 2, 0,
                 "aufzeichnung frei_mb=500 rueckstau=900s"},
        GoodLine{"\xEF\xBB\xBF"
                 "aufzeichnung verzoegerung=48h",
                 AlarmKind::RecordAtRisk, kWholePlant, 2, 48 * 3600 * 1000LL, "aufzeichnung"}));

struct BadLine {
    const char* line;
    const char* why;
};

class BadRuleLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadRuleLine, IsNamedWithItsNumberAndLeftOut) {
    // The bad line is put third, after a comment and a good rule and before another good rule.
    // This shows that comment lines count in the numbering and that parsing goes on after an
    // error.
    const AlarmRules r =
        ParseAlarmRules(std::string("# comment\ncharge\n") + GetParam().line + "\nstille nach=1s\n");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors.front(), std::string("line 3: ") + GetParam().why);
    EXPECT_EQ(r.rules.size(), 2u) << "the other lines count";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadRuleLine,
    ::testing::Values(
        BadLine{"kamer abweichung=5",
                "unknown kind 'kamer' (one of kammer, kern, charge, stille, eingang, aufzeichnung)"},
        BadLine{"kammer", "abweichung is missing"},
        BadLine{"kammer abweichung=", "abweichung= is not a temperature above 0 up to 300"},
        BadLine{"kammer abweichung=-3", "abweichung=-3 is not a temperature above 0 up to 300"},
        BadLine{"kammer abweichung=1.255", "abweichung=1.255 is not a temperature above 0 up to 300"},
        BadLine{"kammer abweichung=1e3", "abweichung=1e3 is not a temperature above 0 up to 300"},
        BadLine{"eingang anlage=25 eingang=1", "anlage=25 is not an installation 1..24 or *"},
        BadLine{"eingang anlage=0 eingang=1", "anlage=0 is not an installation 1..24 or *"},
        BadLine{"eingang eingang=17", "eingang=17 is not an input 1..16"},
        BadLine{"stille nach=30", "nach=30 is not a time such as 30s, 10m or 2h, up to 48h"},
        BadLine{"stille nach=0s", "nach=0s is not a time such as 30s, 10m or 2h, up to 48h"},
        BadLine{"stille nach=49h", "nach=49h is not a time such as 30s, 10m or 2h, up to 48h"},
        BadLine{"stille nach=-5s", "nach=-5s is not a time such as 30s, 10m or 2h, up to 48h"},
        BadLine{"charge prio=4", "prio=4 is not a priority 1, 2 or 3"},
        BadLine{"charge prio=1 prio=2", "prio is given twice"},
        BadLine{"charge anlage", "'anlage' is not key=value"},
        BadLine{"charge ziel=70", "charge has no setting 'ziel'"},
        BadLine{"kern ziel=72 innerhalb=1h richtung=heizen", "programme is missing"},
        BadLine{"kern ziel=72 innerhalb=1h richtung=oben programme=1",
                "richtung=oben is not heizen or kuehlen"},
        BadLine{"kern ziel=72 innerhalb=1h richtung=heizen programme=1,,2",
                "programme=1,,2 is not * or program numbers 1..255 with commas between"},
        BadLine{"aufzeichnung frei_mb=-1", "frei_mb=-1 is not a number of megabytes above 0"},
        BadLine{"charge anlage=4 prio=3", "watches what line 2 watches, for the same installation"},
        BadLine{"eingang eingang=1 # a comment too, but the line is longer than any rule a person writes, "
                "which is why it is named and left out rather than taken in part: 0123456789 0123456789 "
                "0123456789 "
                "0123456789 0123",
                "longer than 200 characters"}),
    [](const auto& tc) { return std::to_string(tc.index); });

TEST(AlarmRulesTest, RulesOfOneKeyMayShareNoInstallation) {
    const AlarmRules r = ParseAlarmRules(
        "kammer anlage=1 abweichung=5\nkammer anlage=2 abweichung=5 prio=1\n"
        "kammer anlage=1 abweichung=3\nkammer anlage=2 abweichung=5.0\n");
    ASSERT_EQ(r.rules.size(), 3u);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors.front(), "line 4: watches what line 2 watches, for the same installation");
}

TEST(AlarmRulesTest, DefaultFileIsWrittenWhenMissingAndEveryExampleIsARule) {
    test::TempDir dir;
    const auto path = dir.Path() / "Alarme.txt";
    std::string problem;
    // With no file there, loading writes the default text and returns its rules, and the problem
    // stays empty because this is no fault.
    const AlarmRules r = LoadAlarmRules(path, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(test::ReadFileBytes(path), DefaultAlarmRulesText());
    EXPECT_TRUE(r.errors.empty());
    std::vector<std::string> keys;
    for (const AlarmRule& rule : r.rules) {
        EXPECT_EQ(rule.installation, kWholePlant);
        keys.push_back(rule.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"stille nach=30s", "charge",
                                              "aufzeichnung frei_mb=500 rueckstau=900s"}));

    // The commented examples are rules as they stand once their "#" is taken away.
    const std::string text(DefaultAlarmRulesText());
    // The examples are taken from the heading to the end of the text, so nothing but examples may
    // follow the heading in the default file.
    std::istringstream examplesPart(text.substr(text.find("# Beispiele")));
    std::string line;
    std::string examples;
    // Drops the heading itself, which would not parse as a rule.
    std::getline(examplesPart, line);
    // Two characters are cut from each line, the "#" and the blank after it. A line shorter than
    // that would make substr throw, so the examples may have no empty line among them.
    while (std::getline(examplesPart, line))
        examples += line.substr(2) + "\n";
    const AlarmRules uncommented = ParseAlarmRules(examples);
    EXPECT_TRUE(uncommented.errors.empty()) << uncommented.errors.front();
    EXPECT_EQ(uncommented.rules.size(), 4u);
}

TEST(AlarmRulesTest, FileTooLargeIsNotReadAndTheDefaultsApply) {
    test::TempDir dir;
    const auto path = dir.Path() / "Alarme.txt";
    // The content is one long comment and would give no rules if it were read, so the three rules
    // expected below can come only from the defaults.
    test::WriteFileBytes(path, std::string(10 * 1024 * 1024, '#'));
    std::string problem;
    const AlarmRules r = LoadAlarmRules(path, problem);
    EXPECT_NE(problem.find("is larger than 64 KiB and is not read"), std::string::npos) << problem;
    EXPECT_EQ(r.rules.size(), 3u);
    EXPECT_EQ(test::ReadFileBytes(path).size(), 10u * 1024 * 1024)
        << "the file stays for a person to look at";
}

TEST(AlarmRulesTest, SavedTextKeepsItsBadLinesAndNamesThem) {
    test::TempDir dir;
    const auto path = dir.Path() / "Alarme.txt";
    std::vector<std::string> problems;
    std::string error;
    // Bad lines do not make the save fail: they come back in problems, while the return value and
    // error tell whether the text was stored. What a person typed is therefore not lost over one
    // mistake.
    ASSERT_TRUE(SaveAlarmRulesText(path, "charge\nkammer\n", problems, &error)) << error;
    EXPECT_EQ(problems, std::vector<std::string>{"line 2: abweichung is missing"});
    EXPECT_EQ(test::ReadFileBytes(path), "charge\nkammer\n");
}

}  // namespace
}  // namespace kalvent
