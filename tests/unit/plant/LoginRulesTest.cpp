// The login's wait after wrong codes, its journal records, and the codes it takes up while the
// program runs.
#include <gtest/gtest.h>

#include <fstream>

#include "core/LoginDelay.h"
#include "core/TextCodec.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "support/JournalRecords.h"
#include "support/TestContext.h"
#include "system/SystemPageState.h"

namespace kalvent {
namespace {

constexpr char16_t kRight[] = u"Kammer3";
constexpr char16_t kWrong[] = u"kammer3";

// A plant as the program starts it (folders, settings and pass codes read), level 3 having the
// code kRight.
struct LoginPlant {
    LoginPlant() {
        CreateFolderTree(Ctx().paths);
        // Only level 3 has a code, so a wrong one costs one hash and not ten.
        PassCodes codes = PassCodes::Empty();
        EXPECT_TRUE(codes.SetCode(3, kRight));
        EXPECT_TRUE(SavePassCodes(Ctx().paths.PassCodeFile(), codes, nullptr));
        LoadSettingsAtStart(Ctx());
    }
    // The next run of the program on the same data root, started at once.
    void Restart() {
        t.ctx.reset();
        t.ctx = std::make_unique<Context>(settings, t.op, t.clock);
        LoadSettingsAtStart(Ctx());
    }
    Context& Ctx() { return *t.ctx; }
    int LevelAfter(std::u16string_view code) {
        Login(Ctx(), code);
        return Ctx().linkControl.userLevel;
    }
    void Wait(long long millis) { t.clock.steady += millis; }

    test::TestContext t;
    RuntimeSettings settings = t.ctx->settings;
};

TEST(LoginDelay, DoublesFromOneSecondUpToTheLongestWait) {
    const struct {
        int failures;
        long long millis;
    } cases[] = {{0, 0}, {1, 1000}, {2, 2000}, {3, 4000}, {9, 256000}, {10, 300000}, {64, 300000}};
    for (const auto& c : cases)
        EXPECT_EQ(LoginDelay::DelayAfter(c.failures), c.millis) << c.failures << " wrong codes";
}

TEST(LoginRules, WrongCodesMakeTheNextWaitLongerAndAGoodOneClearsIt) {
    LoginPlant p;
    // An empty field matches no code and is no guess: it logs out and costs no wait.
    EXPECT_EQ(p.LevelAfter(kRight), 3);
    EXPECT_EQ(p.LevelAfter(u""), 0);
    EXPECT_EQ(p.LevelAfter(kRight), 3);
    long long expectedWait = 1000;
    for (int failures = 1; failures <= 3; ++failures) {
        EXPECT_EQ(p.LevelAfter(kWrong), 0);
        // Not even the right code is taken before the wait is over.
        p.Wait(expectedWait - 1);
        EXPECT_EQ(p.LevelAfter(kRight), 0) << "after " << failures << " wrong codes";
        p.Wait(1);
        if (failures < 3)
            expectedWait *= 2;
    }
    EXPECT_EQ(p.LevelAfter(kRight), 3);
    // The good code cleared the count: the next wrong one costs a second again.
    EXPECT_EQ(p.LevelAfter(kWrong), 0);
    p.Wait(1000);
    EXPECT_EQ(p.LevelAfter(kRight), 3);
}

TEST(LoginRules, EachWrongCodeIsJournalledWithItsCountAndWaitButNotTheCode) {
    LoginPlant p;
    StartJournal(p.Ctx());
    p.LevelAfter(kRight);
    p.LevelAfter(kWrong);
    p.Wait(1000);
    p.LevelAfter(u"Kammer4");
    p.LevelAfter(kRight);  // within the wait: not taken, nothing to record
    const auto refused = test::RecordsOf(p.Ctx(), "login refused");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(test::Detail(refused[0], "old"), "3");
    EXPECT_EQ(test::Detail(refused[0], "failures"), "1");
    EXPECT_EQ(test::Detail(refused[0], "wait"), "1");
    EXPECT_EQ(test::Detail(refused[1], "failures"), "2");
    EXPECT_EQ(test::Detail(refused[1], "wait"), "2");
    std::string all;
    for (const auto& e : test::JournalRecords(p.Ctx()))
        for (const auto& [key, value] : e.details)
            all += value + "\n";
    EXPECT_EQ(all.find("ammer"), std::string::npos) << all;
}

TEST(LoginRules, ARestartKeepsTheWait) {
    LoginPlant p;
    for (int failures = 0; failures < 3; ++failures) {
        p.LevelAfter(kWrong);
        p.Wait(LoginDelay::kLongestDelayMillis);
    }
    p.Restart();
    p.Wait(3999);
    EXPECT_EQ(p.LevelAfter(kRight), 0);
    p.Wait(1);
    EXPECT_EQ(p.LevelAfter(kRight), 3);
}

TEST(LoginRules, CodesSetWhileTheProgramRunsCountAtTheNextLogin) {
    LoginPlant p;
    std::ofstream(p.Ctx().paths.PassCodeFile(), std::ios::trunc) << "3 garbage\n";
    EXPECT_EQ(p.LevelAfter(kRight), 0);
    EXPECT_TRUE(p.Ctx().passCodes.FileDamaged());
    PassCodes repaired = PassCodes::Empty();
    ASSERT_TRUE(repaired.SetCode(3, u"Neu3"));
    std::ofstream(p.Ctx().paths.PassCodeFile(), std::ios::trunc) << repaired.Serialise();
    EXPECT_EQ(p.LevelAfter(u"Neu3"), 3);
    EXPECT_FALSE(p.Ctx().passCodes.FileDamaged());
}

TEST(LoginRules, TheNoteSaysWhatKeepsTheLoginBack) {
    LoginPlant p;
    EXPECT_EQ(LoginNotice(p.Ctx()), u"");
    p.LevelAfter(kWrong);
    p.Wait(1000);
    p.LevelAfter(kWrong);
    p.Wait(500);
    EXPECT_EQ(ToUtf8(LoginNotice(p.Ctx())), "Wrong code: the next code is taken in 2 s.");
    p.Wait(1500);
    EXPECT_EQ(LoginNotice(p.Ctx()), u"");
    std::ofstream(p.Ctx().paths.PassCodeFile(), std::ios::trunc) << "1 -\n";
    p.LevelAfter(kRight);
    const std::string note = ToUtf8(LoginNotice(p.Ctx()));
    EXPECT_EQ(note.find("PassCodes.dat is damaged"), 0u) << note;
    EXPECT_NE(note.find("kalventctl passcodes set --level 3"), std::string::npos) << note;
}

TEST(HeaderTextRule, OnlyLevel3AndAboveChangeIt) {
    for (int level : {0, 1, 2, 3, 9}) {
        test::TestContext t;
        Context& ctx = *t.ctx;
        ctx.lastStatus.SetHeaderText(u"Räucherei Nord");
        ctx.linkControl.userLevel = static_cast<std::uint8_t>(level);
        SetProtocolHeaderText(ctx, u"Fremder Text");
        EXPECT_EQ(ctx.lastStatus.HeaderText(), level >= kChangeLevel ? u"Fremder Text" : u"Räucherei Nord")
            << "level " << level;
    }
}

}  // namespace
}  // namespace kalvent
