/*
 * Runs the headless engine as a child process on a fresh data root and checks what its stderr says
 * about Language.txt. Each case states how many section markers to write and which text to expect.
 * The test writes the file first, then StartAndStop lets the engine start up, ends it with SIGTERM
 * and hands back its stderr to be searched. An empty expectation means that no attention note may
 * appear at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/TextCodec.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "texts/TextStore.h"

namespace kalvent {
namespace {

using test::ChildProcess;
using test::WaitUntil;

// Both notes end with this text, so the two expectations share it.
const std::string kEnd = "therefore now using default language (German)\n";

struct LanguageCase {
    const char* name;
    int sectionsWritten;  // -1: no file at all
    int portBase;         // distinct per case: cases may run at the same time
    // A function and not a string, because the note contains the file's path, which is known only
    // once the test has its temporary directory.
    std::string (*expected)(const std::filesystem::path& languageFile);
};

// Runs the headless engine on a fresh root until its start-up is done and returns its stderr.
std::string StartAndStop(const test::TempDir& dir, const std::filesystem::path& root, int port) {
    ChildProcess engine(KALVENT2_BIN,
                        {"--headless", "--data-root", root.string(), "--lab-root", (root / "LAB").string(),
                         "--network", "127.0.48", "--bind", "127.0.0.1", "--port-base", std::to_string(port)},
                        dir.Path());
    // BatchNr.dat serves as the sign that start-up is done; a signal sent earlier could cut off
    // the note being tested.
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(root / "CFG" / "BatchNr.dat"); }))
        << engine.Stderr();
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0) << engine.Stderr();
    // Read after the process has ended, so nothing is missing from it.
    return engine.Stderr();
}

class HeadlessLanguageFileTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(HeadlessLanguageFileTest, ReportsOnStderrWhatTheLanguageFileLacks) {
    const auto& c = GetParam();
    test::TempDir dir;
    const auto root = dir.Path() / "root";
    std::filesystem::create_directories(root);
    const auto languageFile = root / "Language.txt";
    if (c.sectionsWritten >= 0) {
        std::ofstream out(languageFile, std::ios::binary);
        // Writes the bare markers in section order, without any texts. One fewer than
        // kSectionCount therefore leaves out exactly the last section.
        for (int s = 0; s < c.sectionsWritten; ++s)
            out << ToUtf8(TextStore::Marker(static_cast<Section>(s))) << "\r\n";
    }
    const std::string err = StartAndStop(dir, root, c.portBase);
    const std::string expected = c.expected(languageFile);
    if (expected.empty()) {
        EXPECT_EQ(err.find("A T T E N T I O N"), std::string::npos) << err;
    } else {
        EXPECT_NE(err.find(expected), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessLanguageFileTest,
    ::testing::Values(LanguageCase{"Missing", -1, 31700,
                                   [](const std::filesystem::path& f) {
                                       return "A T T E N T I O N: File  ' " + f.string() +
                                              " '  \n\nnot found, " + kEnd;
                                   }},
                      LanguageCase{"LastSectionMissing", kSectionCount - 1, 31730,
                                   [](const std::filesystem::path& f) {
                                       return "A T T E N T I O N: Section    ' TxtDiag1------------- '    is "
                                              "missing\n\nin file   ' " +
                                              f.string() + " '\n\n " + kEnd;
                                   }},
                      LanguageCase{"Complete", kSectionCount, 31760,
                                   [](const std::filesystem::path&) { return std::string(); }}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kalvent
