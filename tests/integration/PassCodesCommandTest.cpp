// kalventctl passcodes set: the way back to a login when the pass-code file is damaged.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "core/PassCodes.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/JournalRecords.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// Each test prepares CFG/PassCodes.dat, runs the real command through Set, and judges the result
// by loading the file in-process through Stored.
class PassCodesCommand : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(root_ / "CFG"); }

    struct Run {
        int code;
        std::string out, err;
    };
    // kalventctl passcodes set with the given text on its standard input (a pipe, no terminal).
    Run Set(const std::string& level, const std::string& input) {
        test::ChildProcess ctl(KALVENTCTL_BIN,
                               {"--data-root", root_.string(), "passcodes", "set", "--level", level},
                               dir_.Path(), test::ChildInput::Pipe);
        // The input must be closed before the wait: a command still reading would otherwise never
        // see the end of its input, above all in the case with no text at all.
        ctl.WriteInput(input);
        ctl.CloseInput();
        const int code = ctl.Wait();
        return {code, ctl.Stdout(), ctl.Stderr()};
    }
    // A file that still loads with a problem fails the test here, whatever codes come back with
    // it.
    PassCodes Stored() {
        std::string problem;
        PassCodes codes = LoadPassCodes(File(), &problem);
        EXPECT_TRUE(problem.empty()) << problem;
        return codes;
    }
    fs::path File() const { return root_ / "CFG" / "PassCodes.dat"; }

    test::TempDir dir_;
    // Initialised from dir_, so it must stay declared after it.
    fs::path root_ = dir_.Path() / "Kalvent";
};

TEST_F(PassCodesCommand, ADamagedFileGetsTheNewCodeAndNoFactoryCodes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command starts.
    std::ofstream(File()) << "3 $argon2id$cut";
    const Run r = Set("3", "Neu-3\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("was damaged"), std::string::npos) << r.out;
    const PassCodes codes = Stored();
    EXPECT_EQ(codes.CheckPassCode(u"Neu-3"), 3);
    // CheckPassCode gives the level a code opens, and 0 for none. Repairing a damaged file must
    // not bring the factory codes back.
    for (const char16_t* factory : {u"8062", u"60817", u"VudaVorazor", u"zq6071"})
        EXPECT_EQ(codes.CheckPassCode(factory), 0);
    // The code must not appear in the file as plain text.
    EXPECT_EQ(test::ReadFileBytes(File()).find("Neu-3"), std::string::npos);

    const auto records = test::JournalRecords(root_ / "LOGS" / "JOURNAL");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(test::Field(records[0], "event"), "pass code set");
    EXPECT_EQ(test::Field(records[0], "level"), "service");
    EXPECT_EQ(test::Field(records[0], "for level"), "3");
    EXPECT_EQ(test::Field(records[0], "was"), "damaged");
    // The new code must not turn up as a field name in the journal either.
    EXPECT_EQ(test::Field(records[0], "Neu-3"), "<none>");
    EXPECT_EQ(test::Field(records[0], "outcome"), "saved");
}

TEST_F(PassCodesCommand, AnIntactFileKeepsItsOtherCodes) {
    PassCodes codes = PassCodes::Factory();
    // Level 5 gets a code that differs from the factory one, so finding it later proves that the
    // file was kept and not rebuilt from the factory set.
    ASSERT_TRUE(codes.SetCode(5, u"Fünf"));
    ASSERT_TRUE(SavePassCodes(File(), codes, nullptr));
    // The line ends in CR LF here, and the stored code must contain neither character.
    ASSERT_EQ(Set("3", "Neu-3\r\n").code, 0);
    const PassCodes stored = Stored();
    EXPECT_EQ(stored.CheckPassCode(u"Neu-3"), 3);
    EXPECT_EQ(stored.CheckPassCode(u"Fünf"), 5);
    EXPECT_EQ(stored.CheckPassCode(u"60817"), 0);
}

TEST_F(PassCodesCommand, NoCodeChangesNothing) {
    std::ofstream(File()) << "damaged";
    // End of input without a line and an empty line both count as no code: exit code 1, with the
    // damaged file left byte for byte.
    for (const char* input : {"", "\n"}) {
        const Run r = Set("3", input);
        EXPECT_EQ(r.code, 1) << input;
        EXPECT_EQ(test::ReadFileBytes(File()), "damaged");
    }
    // A level out of range is told apart from a missing code by exit code 2.
    EXPECT_EQ(Set("11", "x\n").code, 2);
}

// The running engine writes the journal; a second writer would fork its chain. The command waits
// its turn: refused while kalvent2 runs on the data root, and the journal stays whole.
TEST_F(PassCodesCommand, RefusedWhileTheEngineWritesTheJournal) {
    constexpr int kPortBase = 53000;
    const fs::path month = root_ / "LOGS" / "JOURNAL";
    {
        test::ChildProcess engine(
            KALVENT2_BIN,
            {"--headless", "--data-root", root_.string(), "--lab-root", (dir_.Path() / "LAB").string(),
             "--network", "127.0.48", "--bind", "127.0.0.1", "--port-base", std::to_string(kPortBase)},
            dir_.Path());
        // The first record shows that the engine is up and writing. Without this wait the command
        // could run before the engine and succeed.
        ASSERT_TRUE(test::WaitUntil([&] { return !test::JournalRecords(month).empty(); })) << engine.Stderr();
        const Run r = Set("3", "Neu-3\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("works on this data root"), std::string::npos) << r.err;
        // The engine has to end cleanly before the journal is verified, so that no record is still
        // being written.
        engine.Signal(SIGTERM);
        ASSERT_EQ(engine.Wait(std::chrono::seconds(5)), 0) << engine.Stderr();
    }
    test::ChildProcess verify(KALVENTCTL_BIN, {"--data-root", root_.string(), "journal", "verify"},
                              dir_.Path());
    EXPECT_EQ(verify.Wait(), 0) << verify.Stdout() << verify.Stderr();
    // Once the engine has ended, the code is set and journalled after the engine's records.
    EXPECT_EQ(Set("3", "Neu-3\n").code, 0);
    // Verified a second time because the command has now added its own record, which must continue
    // the engine's chain.
    test::ChildProcess again(KALVENTCTL_BIN, {"--data-root", root_.string(), "journal", "verify"},
                             dir_.Path());
    EXPECT_EQ(again.Wait(), 0) << again.Stdout() << again.Stderr();
}

}  // namespace
}  // namespace kalvent
