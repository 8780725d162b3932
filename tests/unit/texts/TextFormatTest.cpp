/*
 * Fixes how printf-like texts are filled in and how their conversions are listed. FormatText is
 * checked with arguments that fit and with ones that do not, where the format itself must come
 * back; ConversionSignature is checked as a list that keeps the order of the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextCodec.h"
#include "texts/TextFormat.h"

namespace kalvent {
namespace {

TEST(FormatTextTest, UnicodeArgumentsAndResultSurviveTheRoundTrip) {
    const std::u16string path = u"/daten/Küche/E3_120524.XLS";
    EXPECT_EQ(FormatText(u"Kann Datei %s nicht öffnen !", path),
              u"Kann Datei /daten/Küche/E3_120524.XLS nicht öffnen !");
    // UTF-16 views, literals and a UTF-8 std::string may be mixed in one call.
    EXPECT_EQ(FormatText(u"%s|%s|%s", std::u16string_view(u"ä"), u"ö", std::string("ü")), u"ä|ö|ü");
}

TEST(FormatTextTest, NumbersFollowTheirConversions) {
    EXPECT_EQ(FormatText(u"Geben Sie eine Zahl zwischen %d und %d ein !", 0, 250),
              u"Geben Sie eine Zahl zwischen 0 und 250 ein !");
    EXPECT_EQ(FormatText(u"Geben Sie eine Zahl zwischen %.0f und %.3f ein !", -32.0, 32.0),
              u"Geben Sie eine Zahl zwischen -32 und 32.000 ein !");
    EXPECT_EQ(FormatText(u"%3d:%02d:%02d", 7, 5, 9), u"  7:05:09");
    EXPECT_EQ(FormatText(u"100%% %s", u"voll"), u"100% voll");
}

// A text whose conversions do not fit the arguments must never throw or read what is not there.
TEST(FormatTextTest, AMismatchGivesTheFormatUnchanged) {
    EXPECT_EQ(FormatText(u"Zeile %d", u"zwei"), u"Zeile %d");
    EXPECT_EQ(FormatText(u"%s und %s", u"eins"), u"%s und %s");
    // An int is not converted for a floating-point conversion; it counts as a mismatch.
    EXPECT_EQ(FormatText(u"%.0f", 3), u"%.0f");
    EXPECT_EQ(FormatText(u"% RF"), u"% RF");
    EXPECT_EQ(FormatText(u"Ende %"), u"Ende %");
}

struct SignatureCase {
    const char16_t* text;
    std::vector<std::string> signature;
};

class ConversionSignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(ConversionSignatureTest, ListsTheConversionsInOrder) {
    EXPECT_EQ(ConversionSignature(GetParam().text), GetParam().signature);
}

// Flags, width and precision stay in the list, so "%.0f" and "%.3f" are different conversions. A
// double percent sign is used up as a pair first: "%%%s" still yields "%s", while "%%%" leaves a
// single sign that yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConversionSignatureTest,
    ::testing::Values(SignatureCase{u"Kammer", {}}, SignatureCase{u"% RF", {}}, SignatureCase{u"%RF", {}},
                      SignatureCase{u"100%% voll", {}}, SignatureCase{u"Ende %", {}},
                      SignatureCase{u"Protokoll%sZeitraster: %d Min%sSeite %d von %d",
                                    {"%s", "%d", "%s", "%d", "%d"}},
                      SignatureCase{u"zwischen %.0f und %.3f", {"%.0f", "%.3f"}},
                      SignatureCase{u"%3d:%02d:%02d", {"%3d", "%02d", "%02d"}},
                      SignatureCase{u"%-*d|%ld|%1$s|%%%s", {"%-*d", "%ld", "%1$s", "%s"}},
                      SignatureCase{u"%% R%d", {"%d"}}, SignatureCase{u"%%%", {}}));

}  // namespace
}  // namespace kalvent
