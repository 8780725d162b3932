/*
 * Checks how raw language-file bytes become UTF-16 text and how that text is cut into trimmed,
 * non-empty lines, the second through a table of named cases.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "texts/LanguageLines.h"

namespace kalvent {
namespace {

std::vector<std::byte> Bytes(std::string_view s) {
    std::vector<std::byte> out;
    for (char c : s)
        out.push_back(static_cast<std::byte>(c));
    return out;
}

TEST(LanguageLinesTest, OnlyTheLittleEndianMarkMeansUtf16) {
    // The explicit length 9 keeps the embedded zeros; the odd last byte, B, has no partner and is
    // dropped.
    EXPECT_EQ(DecodeLanguageFile(Bytes(std::string_view("\xFF\xFE"
                                                        "A\0\xE4\0\xAC\x20"
                                                        "B",
                                                        9))),
              u"Aä€");
    // FE FF is no mark here, so each of the four bytes becomes one code unit, zero included.
    EXPECT_EQ(DecodeLanguageFile(Bytes(std::string_view("\xFE\xFF\0A", 4))),
              std::u16string(u"\u00FE\u00FF\0A", 4));
    EXPECT_EQ(DecodeLanguageFile(Bytes("\xE4\xF6\xFC")), u"äöü");
    // One byte is too short for a mark, so it stays text.
    EXPECT_EQ(DecodeLanguageFile(Bytes("\xFF")), u"\u00FF");
    EXPECT_EQ(DecodeLanguageFile({}), u"");
}

struct SplitCase {
    // Becomes the test name suffix, so it must be unique and alphanumeric.
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, GivesTrimmedNonEmptyLines) {
    EXPECT_EQ(SplitLanguageLines(GetParam().text), GetParam().lines);
}

// A lone CR or a NUL drops the rest of its line only, so #2:z survives. Lines hold at most 299
// units: 300 give 299 plus 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLinesTest,
    ::testing::Values(
        SplitCase{"LineEnds", u"a\r\n\r\n  b  \n\n\tc\t\nd", {u"a", u"b", u"c", u"d"}},
        SplitCase{"LoneCrCutsTheLine", u"#1:x\ry\n", {u"#1:x"}},
        SplitCase{"NulEndsTheText", std::u16string(u"#1:x\0y\n#2:z", 11), {u"#1:x", u"#2:z"}},
        SplitCase{"BlanksOnly", u"   \t \r\n \n", {}},
        SplitCase{"Exactly299", std::u16string(299, u'a') + u"\r\nb", {std::u16string(299, u'a'), u"b"}},
        SplitCase{"300IsTwoLines", std::u16string(300, u'a') + u"\n", {std::u16string(299, u'a'), u"a"}},
        SplitCase{"LongLineRestIsTrimmed",
                  std::u16string(299, u'a') + u"   b  \n",
                  {std::u16string(299, u'a'), u"b"}}),
    [](const ::testing::TestParamInfo<SplitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kalvent
