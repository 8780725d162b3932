// The requests kalventctl hands the running engine, and the shelving hours it takes.
#include <gtest/gtest.h>

#include <string>

#include "alarms/AlarmRequest.h"
#include "alarms/AlarmWords.h"

namespace kalvent {
namespace {

// Puts the text form of an alarm request through both directions: FormatAlarmRequest turns a
// request into one line, and ParseAlarmRequest reads it back into out parameters, returning false
// with a reason when it cannot. The table of bad lines fixes the wording of those reasons. The
// last two tests cover what such requests rest on, the conversion of typed hours to milliseconds
// and the words and German texts of kinds and states.
TEST(AlarmRequestTest, RoundTrip) {
    // The first text holds a tab and a line end, the two characters that would otherwise split a
    // field or the request itself.
    const AlarmRequest asked[] = {
        {AlarmAction::Acknowledge, 12, {"service", 9}, "Tür\tzu\nwieder", 0},
        {AlarmAction::Shelve, 1234567, {"3", 3}, "Fühler wird getauscht", 90 * 60 * 1000},
    };
    for (const AlarmRequest& r : asked) {
        const std::string line = FormatAlarmRequest(r);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        AlarmRequest read;
        std::string error;
        // The line end is added here because the formatted line has none, and the parser has to
        // take it without making it part of the text.
        ASSERT_TRUE(ParseAlarmRequest(line + "\n", read, error)) << error;
        EXPECT_EQ(read.action, r.action);
        EXPECT_EQ(read.id, r.id);
        EXPECT_EQ(read.by.who, r.by.who);
        EXPECT_EQ(read.by.level, r.by.level);
        EXPECT_EQ(read.text, r.text);
        EXPECT_EQ(read.shelveMs, r.shelveMs);
    }
}

TEST(AlarmRequestTest, ALineThatIsNoRequestIsToldWhy) {
    // The action is judged before the field count, and an empty ack text still needs its tab:
    // without it the line has 4 fields, not 5. In a shelve line the time stands before the reason
    // and counts seconds, so 28801 is one more than the 28800 of eight hours.
    const std::pair<const char*, const char*> bad[] = {
        {"", "'' is neither ack nor shelve"},
        {"quit\t1\tservice\t9\t", "'quit' is neither ack nor shelve"},
        {"ack\t1\tservice\t9", "ack takes 5 fields, not 4"},
        {"shelve\t1\tservice\t9\tGrund", "shelve takes 6 fields, not 5"},
        {"ack\t0\tservice\t9\t", "the alarm id is not valid"},
        {"ack\tx1\tservice\t9\t", "the alarm id is not valid"},
        {"ack\t1\t\t9\t", "the user is not valid"},
        {"ack\t1\tservice\t11\t", "the user is not valid"},
        {"shelve\t1\tservice\t9\t-5\tGrund", "the time is not valid"},
        {"shelve\t1\tservice\t9\t28801\tGrund", "the time is not valid"},
    };
    for (const auto& [line, why] : bad) {
        AlarmRequest read;
        std::string error;
        EXPECT_FALSE(ParseAlarmRequest(line, read, error)) << line;
        EXPECT_EQ(error, std::string("alarm request: ") + why);
    }
}

TEST(AlarmRequestTest, ShelvingHoursAreAboveZeroAndAtMostEight) {
    // An empty optional means refused. A comma parts the decimals, so "0,5" is half of 3600000 ms,
    // while 8.01 hours would be 28836000 ms and passes the limit of 28800000.
    const std::pair<const char*, std::optional<long long>> hours[] = {
        {"1", 3600000}, {"0,5", 1800000}, {"8", 28800000}, {"8.01", {}}, {"0", {}},
        {"-1", {}},     {"1e1", {}},      {"", {}},        {"2h", {}},
    };
    for (const auto& [text, ms] : hours)
        EXPECT_EQ(ShelvingHours(text), ms) << text;
}

TEST(AlarmRequestTest, EveryTextHasAGermanDefaultAndKindsAndStatesNameTheirs) {
    const AlarmTexts texts;
    // The cast relies on the AlarmText values running from 0 to kAlarmTextCount - 1 without a gap.
    for (std::size_t k = 0; k < kAlarmTextCount; ++k)
        EXPECT_FALSE(texts.Get(static_cast<AlarmText>(k)).empty()) << k;
    EXPECT_EQ(texts.Get(TextOf(AlarmKind::RecordAtRisk)), u"Aufzeichnung gefährdet");
    EXPECT_EQ(texts.Get(TextOf(AlarmState::Shelved)), u"Zurückgestellt");
    EXPECT_EQ(OfWord<AlarmState>(WordOf(AlarmState::ReturnedUnacknowledged)),
              AlarmState::ReturnedUnacknowledged);
    EXPECT_EQ(OfWord<AlarmKind>("Kammer"), std::nullopt);
}

}  // namespace
}  // namespace kalvent
