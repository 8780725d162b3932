#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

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

// Sets (value) or clears (null) an environment variable for the processes started meanwhile.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr)
            old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Polls much faster than WaitUntil, to catch the first moment something appears.
bool AppearsSoon(const std::filesystem::path& p) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(p)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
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

    // Another user session, a service or a shell without the desktop's variables: the data root
    // is the same plant all the same.
    auto runtime = dir.Path() / "other-runtime";
    std::filesystem::create_directory(runtime);
    struct Case {
        const char* name;
        const char* runtimeFolder;  // XDG_RUNTIME_DIR of the second start; null: unset
        bool keep;                  // true: as the test runs
    };
    for (const Case& c :
         {Case{"same environment", nullptr, true}, Case{"other runtime folder", runtime.c_str(), false},
          Case{"no runtime folder", nullptr, false}}) {
        std::optional<ScopedEnv> env;
        if (!c.keep)
            env.emplace("XDG_RUNTIME_DIR", c.runtimeFolder);
        ChildProcess second(KALVENT2_BIN, EngineArgs(root), dir.Path());
        env.reset();
        EXPECT_EQ(second.Wait(), 1) << c.name;
        EXPECT_EQ(second.Stderr(), "A C H T U N G: Das Programm kann nicht mehrfach gestartet werden!\n")
            << c.name;
    }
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

// Every way the system asks a program to end leads to the orderly end, however early it comes.
TEST(HeadlessStart, EveryTerminationSignalEndsInOrder) {
    struct Case {
        const char* name;
        int signal;
        bool atOnce;  // sent right after the start, before the engine is up
    };
    for (const Case& c : {Case{"SIGHUP", SIGHUP, false}, Case{"SIGQUIT", SIGQUIT, false},
                          Case{"SIGTERM at once", SIGTERM, true}, Case{"SIGINT at once", SIGINT, true},
                          Case{"SIGHUP at once", SIGHUP, true}}) {
        test::TempDir dir;
        auto root = dir.Path() / "root";
        ChildProcess engine(KALVENT2_BIN, EngineArgs(root), dir.Path());
        if (c.atOnce) {
            // The data root is the first thing the program makes, long before the link is up.
            ASSERT_TRUE(AppearsSoon(root)) << c.name;
        } else {
            ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(root / "CFG" / "BatchNr.dat"); }))
                << c.name;
        }
        engine.Signal(c.signal);
        EXPECT_EQ(engine.Wait(), 0) << c.name << "\n" << engine.Stderr();
        EXPECT_EQ(ReadAll(root / "STATUS" / "LASTSTATUS_S").size(), 2312u) << c.name;
    }
}

// A table that cannot be taken as it is: reported with the load message, the start goes on with
// no installation, and the file stays as it is for whoever repairs it.
TEST(HeadlessStart, UnreadableConfigurationIsReportedAndStartGoesOn) {
    struct Case {
        const char* name;
        int size;  // bytes of the file; -1: a folder in its place
    };
    // Cut at half its size, a table keeps the types and flags but loses every address.
    for (const Case& c : {Case{"folder", -1}, Case{"cut short", 72}, Case{"too long", 200}}) {
        test::TempDir dir;
        auto root = dir.Path() / "root";
        auto file = root / "CFG" / "SysParameter.dat";
        if (c.size < 0) {
            std::filesystem::create_directories(file);
        } else {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream out(file, std::ios::binary);
            std::string bytes(static_cast<std::size_t>(c.size), '\0');
            bytes[2] = 1;  // installation 3 configured
            if (bytes.size() > 98)
                bytes[98] = 103;  // at .103, where the file is long enough to say so
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        ChildProcess engine(KALVENT2_BIN, EngineArgs(root), dir.Path());
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(root / "CFG" / "BatchNr.dat"); }))
            << c.name;
        engine.Signal(SIGTERM);
        EXPECT_EQ(engine.Wait(), 0) << c.name;
        EXPECT_NE(engine.Stderr().find("F E H L E R: Kongigurationsdatei kann nicht gelesen werden !\n\n>> " +
                                       file.string() + " <<"),
                  std::string::npos)
            << c.name << "\n"
            << engine.Stderr();
        if (c.size >= 0) {
            EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(c.size)) << c.name;
        }
    }
}

TEST(HeadlessStart, BadOptionNamesTheOption) {
    test::TempDir dir;
    ChildProcess engine(KALVENT2_BIN, {"--headless", "--network", "192.168"}, dir.Path());
    EXPECT_EQ(engine.Wait(), 2);
    EXPECT_NE(engine.Stderr().find("--network"), std::string::npos);
}

}  // namespace
}  // namespace kalvent
