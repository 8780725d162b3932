// FIFOs put where the programs expect files: reported as unreadable or unwritable files, never
// waited on (a plain open of a FIFO waits for a writer and ignores SIGTERM meanwhile).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

constexpr int kPortBase = 33600;

void MakeFifo(const fs::path& at) {
    fs::create_directories(at.parent_path());
    ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at;
}

std::string FileMessage(const std::string& text, const fs::path& file) {
    return "F E H L E R: " + text + "\n\n>> " + file.string() + " <<";
}

TEST(SpecialFiles, EngineReportsEachFifoAndEndsOnSigterm) {
    test::TempDir dir;
    const fs::path root = dir.Path() / "root";
    const fs::path cfg = root / "CFG";
    const fs::path status = root / "STATUS" / "LASTSTATUS_S";
    for (const char* name :
         {"SysParameter.dat", "RParameter.dat", "MParameter.dat", "BatchNr.dat", "PassCodes.dat"})
        MakeFifo(cfg / name);
    MakeFifo(status);
    MakeFifo(root / "Language.txt");

    ChildProcess engine(
        KALVENT2_BIN,
        {"--headless", "--data-root", root.string(), "--lab-root", (root / "LAB").string(), "--network",
         "127.0.48", "--bind", "127.0.0.1", "--port-base", std::to_string(kPortBase)},
        dir.Path());
    // The pass codes are the last file read at start.
    EXPECT_TRUE(test::WaitUntil([&] { return engine.Stderr().find("pass-code file") != std::string::npos; }))
        << engine.Stderr();
    engine.Signal(SIGTERM);
    ASSERT_EQ(engine.Wait(std::chrono::seconds(5)), 0) << engine.Stderr();

    const std::string err = engine.Stderr();
    const std::vector<std::string> expected{
        "Invalid file  ' " + (root / "Language.txt").string() + " '",
        FileMessage("Kann folgende Datei nicht lesen:", status),
        FileMessage("Kongigurationsdatei kann nicht gelesen werden !", cfg / "SysParameter.dat"),
        FileMessage("M+R Parameterdatei kann nicht gelesen werden !", cfg / "RParameter.dat"),
        FileMessage("M+R Parameterdatei kann nicht gelesen werden !", cfg / "MParameter.dat"),
        FileMessage("M+R Parameterdatei kann nicht gelesen werden !", cfg / "BatchNr.dat"),
        "the pass-code file " + (cfg / "PassCodes.dat").string() + " is unreadable",
        FileMessage("Kann folgende Datei nicht schreiben:", status),
    };
    for (const auto& message : expected)
        EXPECT_NE(err.find(message), std::string::npos) << message << "\nin:\n" << err;
    EXPECT_TRUE(fs::is_fifo(status));  // left as found
}

struct CliCase {
    const char* name;
    std::vector<std::string> args;  // the FIFO's path follows
    std::string message;
};

class SpecialFilesCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(SpecialFilesCli, FifoIsRefusedAtOnce) {
    test::TempDir dir;
    const fs::path fifo = dir.Path() / "FIFO.PRG";
    MakeFifo(fifo);
    std::vector<std::string> args{
        "--data-root", (dir.Path() / "root").string(), "--network", "127.0.48", "--bind", "127.0.0.1",
        "--port-base", std::to_string(kPortBase + 30)};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    args.push_back(fifo.string());
    ChildProcess cli(KALVENTCTL_BIN, args, dir.Path());
    EXPECT_EQ(cli.Wait(std::chrono::seconds(5)), 1) << cli.Stderr();
    EXPECT_NE(cli.Stderr().find(GetParam().message + " " + fifo.string()), std::string::npos) << cli.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpecialFilesCli,
    ::testing::Values(
        CliCase{"ProgramShow", {"program", "show", "--model", "4700"}, "cannot read program file"},
        CliCase{"ProgramDownload",
                {"program", "download", "--installation", "1", "--model", "2700"},
                "cannot read program file"},
        CliCase{"ProtocolShow", {"protocol", "show"}, "cannot read protocol"}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace kalvent
