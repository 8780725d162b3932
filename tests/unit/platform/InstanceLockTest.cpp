#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#endif

#include "platform/InstanceLock.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// Beside the program's other files in the data root.
constexpr const char* kLockFileName = "Kalvent2.lock";

struct SpellingCase {
    const char* name;
    fs::path (*spell)(const fs::path& root);
};

class InstanceLockSpelling : public ::testing::TestWithParam<SpellingCase> {};

// Another spelling of the held root is the same root: the second start is refused (null, no
// error), whatever the spelling, and the lock is free again once released.
TEST_P(InstanceLockSpelling, IsTheSameLock) {
    test::TempDir dir;
    const fs::path root = dir.Path() / u8"Räucherkammer";
    fs::create_directories(root / "sub");
    std::string error;
    auto held = InstanceLock::Acquire(root, error);
    ASSERT_TRUE(held) << error;
    const fs::path other = GetParam().spell(root);
    EXPECT_FALSE(InstanceLock::Acquire(other, error)) << other.string();
    EXPECT_EQ(error, "");
    held.reset();
    EXPECT_TRUE(InstanceLock::Acquire(other, error)) << error;
}

const SpellingCase kSpellings[] = {
    {"TrailingSeparator",
     [](const fs::path& root) { return fs::path(root.native() + fs::path::preferred_separator); }},
    {"ThroughASubfolder", [](const fs::path& root) { return root / "sub" / ".."; }},
    {"DotSegment", [](const fs::path& root) { return root.parent_path() / "." / root.filename(); }},
#ifdef _WIN32
    // Windows folder names ignore case, also beyond ASCII.
    {"UpperCase", [](const fs::path& root) { return root.parent_path() / u8"RÄUCHERKAMMER"; }},
    {"LowerCaseDrive",
     [](const fs::path& root) {
         std::wstring text = root.native();
         text[0] = static_cast<wchar_t>(text[0] | 0x20);
         return fs::path(text);
     }},
    {"ForwardSlashes", [](const fs::path& root) { return fs::path(root.generic_wstring()); }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Table, InstanceLockSpelling, ::testing::ValuesIn(kSpellings),
                         [](const auto& p) { return std::string(p.param.name); });

// Distinct folders have distinct locks.
TEST(InstanceLockTest, AnotherFolderIsFree) {
    test::TempDir dir;
    std::string error;
    auto first = InstanceLock::Acquire(dir.Path() / "a", error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(InstanceLock::Acquire(dir.Path() / "b", error)) << error;
}

#ifndef _WIN32
// Any user who may read a folder can lock it; the data root must not be that lock.
TEST(InstanceLockTest, ALockOnTheDataRootFolderDoesNotStopTheProgram) {
    test::TempDir dir;
    const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    std::string error;
    EXPECT_TRUE(InstanceLock::Acquire(dir.Path(), error)) << error;
    ::close(folder);
}

// What may stand at the lock file's name instead of an owner-only file of the program's user.
struct LockFault {
    const char* name;
    void (*plant)(const fs::path& lockFile, const fs::path& elsewhere);
    const char* said;
};

const LockFault kLockFaults[] = {
    {"LinkToAnotherFile",
     [](const fs::path& lock, const fs::path& elsewhere) {
         std::ofstream(elsewhere) << "";
         fs::create_symlink(elsewhere, lock);
     },
     "symbolic link"},
    {"DanglingLink",
     [](const fs::path& lock, const fs::path& elsewhere) { fs::create_symlink(elsewhere, lock); },
     "symbolic link"},
    {"OthersMayOpen",
     [](const fs::path& lock, const fs::path&) {
         std::ofstream(lock) << "";
         fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
                         fs::perm_options::replace);
     },
     "other users"},
};

class InstanceLockFault : public ::testing::TestWithParam<LockFault> {};

// Refused with a message that names the lock file; a link is not followed, nothing is created
// where it points.
TEST_P(InstanceLockFault, IsRefusedWithAMessage) {
    test::TempDir dir;
    const fs::path root = dir.Path() / "root";
    fs::create_directories(root);
    const fs::path lockFile = root / kLockFileName;
    const fs::path elsewhere = dir.Path() / "elsewhere";
    GetParam().plant(lockFile, elsewhere);
    const bool existed = fs::exists(elsewhere);
    std::string error;
    EXPECT_FALSE(InstanceLock::Acquire(root, error));
    EXPECT_NE(error.find(lockFile.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
    EXPECT_EQ(fs::exists(elsewhere), existed);
}

INSTANTIATE_TEST_SUITE_P(Table, InstanceLockFault, ::testing::ValuesIn(kLockFaults),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(InstanceLockTest, TheLockFileIsOwnerOnly) {
    test::TempDir dir;
    std::string error;
    auto lock = InstanceLock::Acquire(dir.Path(), error);
    ASSERT_TRUE(lock) << error;
    const fs::path lockFile = dir.Path() / kLockFileName;
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile)));
    EXPECT_EQ(fs::status(lockFile).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}
#endif

}  // namespace
}  // namespace kalvent
