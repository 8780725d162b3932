/*
 * Checks pass codes in memory, in their file and at login. Some tests ask a PassCodes value
 * directly, others go through LoadPassCodes, and the login test reads the outcome from the
 * context's userLevel, where 0 means that nobody is logged in.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/PassCodes.h"
#include "plant/SettingsFiles.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

TEST(PassCodes, FactoryFileHoldsOnlyHashes) {
    test::TempDir dir;
    std::string problem;
    // The folder starts empty, so the lines read below exist only if this call writes the file
    // itself.
    PassCodes codes = LoadPassCodes(dir.Path() / "PassCodes.dat", &problem);
    EXPECT_TRUE(problem.empty()) << problem;
    std::ifstream in(dir.Path() / "PassCodes.dat");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // Position 0 means the line starts with its own level, so the second line must begin with
        // "2 $argon2id$".
        EXPECT_EQ(line.find(std::to_string(lines) + " $argon2id$"), 0u) << line;
    }
    EXPECT_EQ(lines, PassCodes::kLevels);
}

TEST(PassCodes, LevelTenIsExactlyOneLetter) {
    PassCodes codes = PassCodes::Factory();
    int matches = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
        // Both cases of each letter are tried, 52 codes in all; a check that ignored case would
        // count two matches.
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
    EXPECT_EQ(ctx.globals.userLevel, 3);
    // A failed login also ends the earlier one: the level drops from 3 to 0.
    Login(ctx, u"kammer3");
    EXPECT_EQ(ctx.globals.userLevel, 0);
    Login(ctx, u"svc");
    EXPECT_EQ(ctx.globals.userLevel, 9);
    Login(ctx, u"Kammer3 ");
    EXPECT_EQ(ctx.globals.userLevel, 0);
    Login(ctx, u"");
    EXPECT_EQ(ctx.globals.userLevel, 0);
    // Logs in again first, since the level is already 0 and Logout would otherwise show nothing.
    Login(ctx, u"svc");
    Logout(ctx);
    EXPECT_EQ(ctx.globals.userLevel, 0);
}

TEST(PassCodes, ChangedCodesSurviveTheFile) {
    test::TempDir dir;
    PassCodes codes = PassCodes::Factory();
    ASSERT_TRUE(codes.SetCode(5, u"neu"));
    PassCodes parsed;
    ASSERT_TRUE(PassCodes::Parse(codes.Serialise(), parsed));
    EXPECT_EQ(parsed.CheckPassCode(u"neu"), 5);
}

TEST(PassCodes, DamagedFileKeepsFactoryCodesAndSaysSo) {
    test::TempDir dir;
    std::ofstream(dir.Path() / "PassCodes.dat") << "1 plain-text-code\n";
    std::string problem;
    PassCodes codes = LoadPassCodes(dir.Path() / "PassCodes.dat", &problem);
    EXPECT_FALSE(problem.empty());
    // The text in the damaged line must not become a working code.
    EXPECT_EQ(codes.CheckPassCode(u"plain-text-code"), 0);
}

}  // namespace
}  // namespace kalvent
