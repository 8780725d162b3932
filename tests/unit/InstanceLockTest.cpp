#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/InstanceLock.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace kalvent
