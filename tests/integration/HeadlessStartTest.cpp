#include <gtest/gtest.h>

#include <fstream>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

using test::ChildProcess;
using test::WaitUntil;

std::vector<std::string> EngineArgs(const std::filesystem::path& root) {
    return {"--headless", "--data-root", root.string(), "--lab-root", (root / "LAB").string(),
            "--network",  "127.0.48",    "--bind",      "127.0.0.1",  "--port-base",
            "31000"};
}

std::vector<unsigned char> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(HeadlessStart, EmptyRootGetsTreeAndFilesAndOrderlyEndWritesLastStatus) {
    test::TempDir dir;
    auto root = dir.Path() / "root";
    ChildProcess engine(KALVENT2_BIN, EngineArgs(root), dir.Path());
    auto cfg = root / "CFG";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(cfg / "BatchNr.dat"); })) << engine.Stderr();
    EXPECT_EQ(std::filesystem::file_size(cfg / "SysParameter.dat"), 144u);
    EXPECT_EQ(std::filesystem::file_size(cfg / "RParameter.dat"), 1920u);
    EXPECT_EQ(std::filesystem::file_size(cfg / "MParameter.dat"), 2850u);
    EXPECT_EQ(std::filesystem::file_size(cfg / "BatchNr.dat"), 96u);
    EXPECT_TRUE(std::filesystem::is_directory(root / "LOGS" / "E24"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "PROGFILES" / "4700KLIMA"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "LAB"));
    EXPECT_FALSE(std::filesystem::exists(root / "STATUS" / "LASTSTATUS_S"));

    engine.Signal(SIGTERM);
    ASSERT_EQ(engine.Wait(), 0) << engine.Stderr();
    auto status = ReadAll(root / "STATUS" / "LASTSTATUS_S");
    ASSERT_EQ(status.size(), 2312u);
    EXPECT_EQ(status[0], 0);       // Celsius
    EXPECT_EQ(status[1580], 'G');  // "GERMAN"
    EXPECT_EQ(status[1788], 255);  // chamber colour red
    EXPECT_EQ(status[1912], 's');  // "sqlexpress"
    // The missing language file is reported on stderr, not in a dialog.
    EXPECT_NE(engine.Stderr().find("A T T E N T I O N: File  ' "), std::string::npos) << engine.Stderr();
}

TEST(HeadlessStart, SecondInstanceOnSameRootTouchesNothing) {
    test::TempDir dir;
    auto root = dir.Path() / "root";
    ChildProcess first(KALVENT2_BIN, EngineArgs(root), dir.Path());
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(root / "CFG" / "BatchNr.dat"); }));
    auto before = std::filesystem::last_write_time(root / "CFG" / "SysParameter.dat");

    ChildProcess second(KALVENT2_BIN, EngineArgs(root), dir.Path());
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_EQ(second.Stderr(), "A C H T U N G: Das Programm kann nicht mehrfach gestartet werden!\n");
    EXPECT_EQ(std::filesystem::last_write_time(root / "CFG" / "SysParameter.dat"), before);
    EXPECT_TRUE(first.Running());

    // Another data root is another plant: it may run beside the first.
    auto other = dir.Path() / "other";
    ChildProcess third(KALVENT2_BIN, EngineArgs(other), dir.Path());
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(other / "CFG" / "BatchNr.dat"); }));
    third.Signal(SIGINT);
    EXPECT_EQ(third.Wait(), 0);
    first.Signal(SIGINT);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_TRUE(std::filesystem::exists(other / "STATUS" / "LASTSTATUS_S"));
}

TEST(HeadlessStart, UnreadableConfigurationIsReportedAndStartGoesOn) {
    test::TempDir dir;
    auto root = dir.Path() / "root";
    std::filesystem::create_directories(root / "CFG" / "SysParameter.dat");  // a folder: cannot be read
    ChildProcess engine(KALVENT2_BIN, EngineArgs(root), dir.Path());
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(root / "CFG" / "BatchNr.dat"); }));
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0);
    EXPECT_NE(engine.Stderr().find("F E H L E R: Kongigurationsdatei kann nicht gelesen werden !\n\n>> " +
                                   (root / "CFG" / "SysParameter.dat").string() + " <<"),
              std::string::npos)
        << engine.Stderr();
}

TEST(HeadlessStart, BadOptionNamesTheOption) {
    test::TempDir dir;
    ChildProcess engine(KALVENT2_BIN, {"--headless", "--network", "192.168"}, dir.Path());
    EXPECT_EQ(engine.Wait(), 2);
    EXPECT_NE(engine.Stderr().find("--network"), std::string::npos);
}

}  // namespace
}  // namespace kalvent
