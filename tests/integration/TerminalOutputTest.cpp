// Names from files, file names and texts from controllers reach the terminal without their
// control characters, whichever command prints them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "journal/KeyFile.h"
#include "journal/ProtocolSeal.h"
#include "journal/SealedProtocol.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/ProtocolFiles.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// Clears the screen, goes back to the line's start, rings and writes a verdict of its own.
const std::string kHostile =
    "\x1b[2J\r"
    "x: intact, closed after 6 lines\a";

// Every byte that is no printable text and no line end or column tab of the output itself; C1
// controls arrive as UTF-8 (C2 80 .. C2 9F).
std::string ControlBytes(const std::string& out) {
    std::string found;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const auto c = static_cast<unsigned char>(out[k]);
        const bool c1 = c == 0xC2 && k + 1 < out.size() && static_cast<unsigned char>(out[k + 1]) >= 0x80 &&
                        static_cast<unsigned char>(out[k + 1]) <= 0x9F;
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F || c1)
            found += std::to_string(c) + " ";
    }
    return found;
}

struct OutputCase {
    const char* name;
    // Puts the hostile text where the command reads it; returns the command's arguments.
    std::function<std::vector<std::string>(const fs::path& root)> prepare;
};

class TerminalOutput : public ::testing::TestWithParam<OutputCase> {
  protected:
    test::TempDir dir_;
    fs::path root_ = dir_.Path() / "Kalvent";
};

TEST_P(TerminalOutput, NoControlCharacterReachesTheTerminal) {
    fs::create_directories(root_ / "CFG");
    std::vector<std::string> args = {"--data-root", root_.string()};
    const std::vector<std::string> own = GetParam().prepare(root_);
    args.insert(args.end(), own.begin(), own.end());
    test::ChildProcess ctl(KALVENTCTL_BIN, args, dir_.Path());
    ctl.Wait();
    const std::string all = ctl.Stdout() + ctl.Stderr();
    // The text is there, shown, not left out.
    EXPECT_NE(all.find("x: intact, closed after 6 lines"), std::string::npos) << all;
    EXPECT_EQ(ControlBytes(all), "") << all;
}

// A sealed protocol of three lines in a folder of the hostile name.
std::vector<std::string> SealedInHostileFolder(const fs::path& root) {
    const fs::path protocol = root / "LOGS" / kHostile / "E2_121226_101500.XLS";
    fs::create_directories(protocol.parent_path());
    auto file = SealingOpener(KeyFilePath(root / "CFG"), nullptr)(protocol);
    for (const char* line : {"Anlage\r\n", "2\tx\r\n", "\r\n"})
        file->Append(line);
    return {"protocol", "verify", protocol.string()};
}

// A journal file of the hostile name that holds no record.
std::vector<std::string> HostileJournalFile(const fs::path& root, const char* action) {
    HashKey key;
    std::string error;
    EXPECT_TRUE(LoadOrCreateKey(KeyFilePath(root / "CFG"), key, &error)) << error;
    fs::create_directories(root / "LOGS" / "JOURNAL");
    test::WriteFileBytes(root / "LOGS" / "JOURNAL" / ("2026-12 " + kHostile + ".jsonl"), "no record\n");
    return {"journal", action};
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TerminalOutput,
    ::testing::Values(OutputCase{"ReportOfAHostileProgramName",
                                 [](const fs::path& root) -> std::vector<std::string> {
                                     test::MadeProtocol p;
                                     p.name = kHostile;
                                     p.Write(root);
                                     return {"report", (root / p.File()).string()};
                                 }},
                      OutputCase{"ProtocolShowOfAHostileName",
                                 [](const fs::path& root) -> std::vector<std::string> {
                                     test::MadeProtocol p;
                                     p.name = kHostile;
                                     p.Write(root);
                                     return {"protocol", "show", (root / p.File()).string()};
                                 }},
                      OutputCase{"ProtocolVerifyOfAHostileFileName", SealedInHostileFolder},
                      OutputCase{"ProtocolVerifyWithoutSealOfAHostileFileName",
                                 [](const fs::path& root) -> std::vector<std::string> {
                                     const fs::path protocol = root / kHostile;
                                     test::WriteFileBytes(protocol, "Anlage\r\n");
                                     return {"protocol", "verify", protocol.string()};
                                 }},
                      OutputCase{"ReportOfAHostileFileName",
                                 [](const fs::path& root) -> std::vector<std::string> {
                                     return {"report", (root / kHostile).string()};
                                 }},
                      OutputCase{"JournalVerifyOfAHostileFileName",
                                 [](const fs::path& root) { return HostileJournalFile(root, "verify"); }},
                      OutputCase{"JournalShowOfAHostileFileName",
                                 [](const fs::path& root) { return HostileJournalFile(root, "show"); }}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kalvent
