// What a second local account on the plant PC can do to the running programs and their secrets:
// a fresh data root of the program's user that others may enter, as a plant PC's would be.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/OtherUser.h"
#include "support/RunCommand.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::WaitUntil;

constexpr const char* kStrace = "/usr/bin/strace";
constexpr fs::perms kEnterable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;

struct PortBase {
    static constexpr int kSecrets = 48000;
    static constexpr int kFirstByte = 48100;
    static constexpr int kFolderLock = 48200;
    static constexpr int kJournalLink = 48300;
};

std::vector<std::string> EngineArgs(const fs::path& root, int portBase) {
    return {"--headless", "--data-root", root.string(), "--lab-root",  (root / "LAB").string(), "--network",
            "127.0.48",   "--bind",      "127.0.0.1",   "--port-base", std::to_string(portBase)};
}

// <temp>/Kalvent, 0755, in a folder others may pass through.
fs::path FreshRoot(const test::TempDir& dir) {
    fs::permissions(dir.Path(), kEnterable, fs::perm_options::replace);
    const fs::path root = dir.Path() / "Kalvent";
    fs::create_directory(root);
    fs::permissions(root, kEnterable, fs::perm_options::replace);
    return root;
}

// The engine has journaled its start (the key exists) and written its pass codes.
bool SecretsMade(const fs::path& root) {
    return fs::exists(root / "CFG" / "journal.key") && fs::exists(root / "CFG" / "PassCodes.dat") &&
           fs::exists(root / "CFG" / "BatchNr.dat");
}

TEST(AnotherLocalUser, CannotReadTheSecrets) {
    KALVENT_NEEDS_OTHER_USER();
    test::TempDir dir;
    const fs::path root = FreshRoot(dir);
    const fs::path cfg = root / "CFG";
    ChildProcess engine(KALVENT2_BIN, EngineArgs(root, PortBase::kSecrets), dir.Path());
    ASSERT_TRUE(WaitUntil([&] { return SecretsMade(root); })) << engine.Stderr();
    // The database password as its owner would write it, with the usual umask.
    std::ofstream(cfg / "Datenbank-Passwort.txt") << "s3cret-password\n";

    for (const char* name : {"journal.key", "PassCodes.dat", "Datenbank-Passwort.txt"}) {
        const test::CommandOutput read = test::RunAsOtherUser("cat " + test::Quoted((cfg / name).string()));
        EXPECT_NE(read.code, 0) << name << ": " << read.out;
        EXPECT_EQ(read.out.find("s3cret"), std::string::npos) << name;
        EXPECT_EQ(read.out.find("argon2"), std::string::npos) << name;
    }
    const test::CommandOutput list = test::RunAsOtherUser("ls " + test::Quoted(cfg.string()));
    EXPECT_NE(list.code, 0) << list.out;
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0) << engine.Stderr();
}

// True when strace can follow a program here (it needs ptrace, which a container may deny).
bool CanTrace(const fs::path& folder) {
    if (::access(kStrace, X_OK) != 0)
        return false;
    ChildProcess probe(kStrace, {"-f", "-qq", "-o", "/dev/null", "/bin/true"}, folder);
    return probe.Wait() == 0;
}

// Every file that holds a secret is owner-only from its creation on, never narrowed afterwards
// (another user could open it in between and keep it open), and CFG is created owner-only. The
// system calls are watched as they happen, so the first moment counts, however short.
TEST(AnotherLocalUser, FindsTheSecretsOwnerOnlyFromTheirFirstByte) {
    test::TempDir dir;
    if (!CanTrace(dir.Path()))
        GTEST_SKIP() << "no " << kStrace << " that may trace here";
    const fs::path root = FreshRoot(dir);
    const fs::path trace = dir.Path() / "trace";
    std::vector<std::string> args{
        "-f", "-qq",          "-s", "4096",
        "-o", trace.string(), "-e", "trace=open,openat,creat,mkdir,mkdirat,chmod,fchmodat",
    };
    // LeakSanitizer cannot work under a tracer and would fail the traced engine at its end.
    if (test::kUnderAddressSanitizer)
        args.insert(args.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0"});
    args.push_back(KALVENT2_BIN);
    for (const std::string& a : EngineArgs(root, PortBase::kFirstByte))
        args.push_back(a);
    ChildProcess traced(kStrace, args, dir.Path());
    ASSERT_TRUE(WaitUntil([&] { return SecretsMade(root); }, std::chrono::seconds(30))) << traced.Stderr();
    // The engine is the first process in the trace: "<pid> execve(...)" or its first call.
    pid_t engine = 0;
    std::istringstream(test::ReadFileBytes(trace)) >> engine;
    ASSERT_GT(engine, 0);
    ::kill(engine, SIGTERM);
    EXPECT_EQ(traced.Wait(std::chrono::seconds(30)), 0) << traced.Stderr();

    const std::string cfg = (root / "CFG").string();
    // The arguments up to the mode; a call of one thread cut by another's ends in "<unfinished ...>"
    // instead of its result, and the mode asked for is what counts, whether the call succeeded or not.
    const std::regex call(
        R"re((open|openat|creat|mkdir|mkdirat|chmod|fchmodat)\((?:AT_FDCWD, )?"([^"]*)"(.*), (0[0-7]*)(?:\) = | <unfinished))re");
    int secretsCreated = 0;
    int cfgMade = 0;
    std::istringstream lines(test::ReadFileBytes(trace));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, call) || m[2].str().rfind(cfg, 0) != 0)
            continue;
        const std::string function = m[1];
        const std::string path = m[2];
        const std::string name = fs::path(path).filename().string();
        const bool secret = name.rfind("journal.key", 0) == 0 || name.rfind("PassCodes.dat", 0) == 0;
        if (function.find("mkdir") == 0 && path == cfg) {
            ++cfgMade;
            EXPECT_EQ(m[4].str(), "0700") << line;
        } else if (secret && function.find("chmod") != std::string::npos) {
            ADD_FAILURE() << "narrowed after its creation: " << line;
        } else if (secret && (function == "creat" || m[3].str().find("O_CREAT") != std::string::npos)) {
            ++secretsCreated;
            EXPECT_EQ(m[4].str(), "0600") << line;
        }
    }
    EXPECT_GE(cfgMade, 1);
    EXPECT_GE(secretsCreated, 2) << "the key and the pass codes were created";
}

// A lock needs only read access to a folder: another user who locks the data root must not keep
// the recorder from starting.
TEST(AnotherLocalUser, CannotKeepTheEngineFromStartingByLockingTheDataRoot) {
    KALVENT_NEEDS_OTHER_USER();
    test::TempDir dir;
    const fs::path root = FreshRoot(dir);
    // sh ends as sleep, holding the lock; the test ends it by its process id.
    ChildProcess holder(
        test::kSetpriv,
        test::AsOtherUser({"/bin/sh", "-c", "exec 9<\"$0\" && flock -x 9 && exec sleep 120", root.string()}),
        dir.Path());
    ASSERT_TRUE(WaitUntil([&] {
        const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        return held;
    })) << holder.Stderr();

    ChildProcess engine(KALVENT2_BIN, EngineArgs(root, PortBase::kFolderLock), dir.Path());
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(root / "CFG" / "BatchNr.dat"); })) << engine.Stderr();
    EXPECT_TRUE(engine.Running()) << engine.Stderr();
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0) << engine.Stderr();
    holder.Kill();
    holder.Wait();
}

// The month's journal file replaced by a link before the start: nothing is journaled through it,
// and the operator is told that the journal cannot be written.
TEST(AnotherLocalUser, CannotRedirectTheJournalThroughALink) {
    test::TempDir dir;
    const fs::path root = FreshRoot(dir);
    const fs::path journal = root / "LOGS" / "JOURNAL";
    fs::create_directories(journal);
    char month[8] = {};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::strftime(month, sizeof month, "%Y-%m", &utc);
    const fs::path elsewhere = dir.Path() / "elsewhere.jsonl";
    std::ofstream(elsewhere).flush();
    fs::create_symlink(elsewhere, journal / (std::string(month) + ".jsonl"));

    ChildProcess engine(KALVENT2_BIN, EngineArgs(root, PortBase::kJournalLink), dir.Path());
    EXPECT_TRUE(WaitUntil([&] {
        return engine.Stderr().find(std::string(month) + ".jsonl") != std::string::npos;
    })) << engine.Stderr();
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0) << engine.Stderr();
    EXPECT_EQ(fs::file_size(elsewhere), 0u);
    EXPECT_TRUE(fs::is_symlink(journal / (std::string(month) + ".jsonl")));
}

}  // namespace
}  // namespace kalvent
