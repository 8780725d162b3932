/*
 * Checks that pass codes are stored as hashes, that a login gives exactly the level of its code,
 * and that a damaged code file lets nobody in. The file tests go through Serialise, Parse and
 * LoadPassCodes in a temporary folder, while the login test works on a whole Context with a clock
 * it moves by hand. The damage cases share one parameterised test, each spoiling the text of a
 * good file in its own way.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "core/LoginDelay.h"
#include "core/PassCodes.h"
#include "core/TextCodec.h"
#include "plant/SettingsFiles.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

TEST(PassCodes, FactoryFileHoldsOnlyHashes) {
    test::TempDir dir;
    std::string problem;
    // The folder is empty, so loading has to create the file with the factory codes, and that
    // counts as no problem.
    PassCodes codes = LoadPassCodes(dir.Path() / "PassCodes.dat", &problem);
    EXPECT_TRUE(problem.empty()) << problem;
    std::ifstream in(dir.Path() / "PassCodes.dat");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // A find result of 0 means that the line begins with its own level number and the hash
        // prefix, so the levels stand in order from 1.
        EXPECT_EQ(line.find(std::to_string(lines) + " $argon2id$"), 0u) << line;
    }
    EXPECT_EQ(lines, PassCodes::kLevels);
}

TEST(PassCodes, LevelTenIsExactlyOneLetter) {
    PassCodes codes = PassCodes::Factory();
    int matches = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
        // Both cases of each letter are tried, 52 codes in all, so a comparison that ignored case
        // would count two matches.
        for (char letter : {c, static_cast<char>(c - 'A' + 'a')}) {
            if (codes.Matches(10, std::string(1, letter)))
                ++matches;
        }
    }
    EXPECT_EQ(matches, 1);
}

TEST(PassCodes, LoginRuleIsExactAndCaseSensitive) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    ASSERT_TRUE(ctx.passCodes.SetCode(3, u"Kammer3"));
    ASSERT_TRUE(ctx.passCodes.SetCode(9, u"svc"));
    Login(ctx, u"Kammer3");
    EXPECT_EQ(ctx.linkControl.userLevel, 3);
    // A wrong code does not leave the earlier level in place: level 3 falls to 0.
    Login(ctx, u"kammer3");
    EXPECT_EQ(ctx.linkControl.userLevel, 0);
    // The clock is moved past the longest delay, because otherwise the next correct code could
    // still be refused for the wrong one before it.
    t.clock.steady += LoginDelay::kLongestDelayMillis;  // the wait a wrong code calls for
    Login(ctx, u"svc");
    EXPECT_EQ(ctx.linkControl.userLevel, 9);
    Login(ctx, u"Kammer3 ");
    EXPECT_EQ(ctx.linkControl.userLevel, 0);
    t.clock.steady += LoginDelay::kLongestDelayMillis;
    Login(ctx, u"");
    EXPECT_EQ(ctx.linkControl.userLevel, 0);
    Login(ctx, u"svc");
    Logout(ctx);
    EXPECT_EQ(ctx.linkControl.userLevel, 0);
}

TEST(PassCodes, ChangedCodesSurviveTheFile) {
    test::TempDir dir;
    PassCodes codes = PassCodes::Factory();
    ASSERT_TRUE(codes.SetCode(5, u"neu"));
    PassCodes parsed;
    ASSERT_TRUE(PassCodes::Parse(codes.Serialise(), parsed));
    EXPECT_EQ(parsed.CheckPassCode(u"neu"), 5);
}

// A file whose level 3 has a code of its own, spoilt in one way each: none of its codes, and none
// of the factory codes, may log in, and the file stays as it was found.
struct DamagedFile {
    const char* name;
    std::string (*spoil)(const std::string& good);
};

std::string Line(const std::string& text, int level) {
    std::istringstream in(text);
    std::string line;
    // Levels count from 1, and getline drops the line end, so a caller that appends the result
    // must add its own.
    for (int k = 1; k <= level; ++k)
        std::getline(in, line);
    return line;
}

const DamagedFile kDamagedFiles[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"a level twice", [](const std::string& good) { return good + Line(good, 5).replace(0, 1, "3") + "\n"; }},
    {"hash text broken",
     [](const std::string& good) {
         // The search starts 20 characters into the line of level 4, beyond its opening "4
         // $argon2id$" of 12 characters, so the level and the hash name stay intact and only later
         // text is broken. The code of level 3 must be refused all the same.
         std::string bad = good;
         const auto at = bad.find('$', bad.find(Line(good, 4)) + 20);
         return bad.replace(at, 4, "%%%%");
     }},
    {"a code in clear", [](const std::string&) { return std::string("1 plain-text-code\n"); }},
    {"words after a hash", [](const std::string& good) { return good + "1 extra words\n"; }},
    {"far too long", [](const std::string& good) { return good + std::string(8192, '\n'); }},
    {"binary", [](const std::string&) { return std::string("\0\xff\x01\n3 \x80", 7); }},
};

class PassCodesDamaged : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(PassCodesDamaged, AllowsNoLoginAboveLevelZeroAndSaysSo) {
    test::TempDir dir;
    const auto file = dir.Path() / "PassCodes.dat";
    PassCodes own = PassCodes::Factory();
    ASSERT_TRUE(own.SetCode(3, u"Eigener3"));
    const std::string spoilt = GetParam().spoil(own.Serialise());
    // Binary mode keeps the line ends and the zero byte as they are, so that the comparison at the
    // end is byte for byte.
    std::ofstream(file, std::ios::binary) << spoilt;

    std::string problem;
    PassCodes codes = LoadPassCodes(file, &problem);
    EXPECT_NE(problem.find("kalventctl passcodes set"), std::string::npos) << problem;
    for (const char16_t* code : {u"Eigener3", u"60817", u"8062", u"VudaVorazor", u"zq6071"})
        EXPECT_EQ(codes.CheckPassCode(code), 0) << ToUtf8(code);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), spoilt);
}

INSTANTIATE_TEST_SUITE_P(Files, PassCodesDamaged, ::testing::ValuesIn(kDamagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& test) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "cut short" becomes "cut_short".
                             std::string name = test.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(PassCodes, LevelsWithoutACodeTakeNone) {
    PassCodes codes = PassCodes::Empty();
    // Only level 3 has a code. The round trip must keep the other levels without one and not fill
    // them with factory codes.
    ASSERT_TRUE(codes.SetCode(3, u"Neu3"));
    PassCodes parsed;
    ASSERT_TRUE(PassCodes::Parse(codes.Serialise(), parsed));
    EXPECT_EQ(parsed.CheckPassCode(u"Neu3"), 3);
    EXPECT_EQ(parsed.CheckPassCode(u"-"), 0);
    EXPECT_EQ(parsed.CheckPassCode(u"8062"), 0);
}

}  // namespace
}  // namespace kalvent
