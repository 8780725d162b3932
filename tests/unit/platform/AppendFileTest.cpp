#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/AppendFile.h"
#include "support/FifoGuard.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

#ifndef _WIN32  // FIFOs, devices and size limits are POSIX
// A write that crosses the file size limit stops short inside the record; the record must not
// stay cut, or the next one is glued onto its fragment.
TEST(AppendFileTest, AShortWriteIsCutBackToTheLastWholeRecord) {
    test::TempDir dir;
    const fs::path path = dir.Path() / "E1_121226_101500.XLS";
    AppendFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Append("first line\r\n"));
    {
        test::FileSizeLimit limit(12 + 5);
        EXPECT_FALSE(file.Append("second line\r\n"));
        EXPECT_EQ(Content(path), "first line\r\n");
        EXPECT_TRUE(file.Append("x\r\n"));  // what still fits lands behind the whole line
        EXPECT_FALSE(file.Append("third line\r\n"));
        limit.Lift();
        EXPECT_TRUE(file.Append("second line\r\n"));
    }
    EXPECT_EQ(Content(path), "first line\r\nx\r\nsecond line\r\n");
}

// Beside the path: a file of someone else's that a link may point to, and a name that a dangling
// link points to.
constexpr const char* kElsewhere = "elsewhere";
constexpr const char* kElsewhereContent = "someone else's\n";
constexpr const char* kNowhere = "nowhere";

struct NotAFileCase {
    const char* name;
    // Puts the thing at the path; returns a descriptor to close at the end, or -1.
    int (*make)(const fs::path& path);
};

class AppendFileRefusesTest : public ::testing::TestWithParam<NotAFileCase> {};

// Only regular files are written to, and opening never waits: a FIFO without a reader would
// otherwise hold the caller until someone reads.
TEST_P(AppendFileRefusesTest, WhatIsNotARegularFile) {
    test::TempDir dir;
    const fs::path path = dir.Path() / "E1_121226_101500.XLS";
    std::ofstream(dir.Path() / kElsewhere, std::ios::binary) << kElsewhereContent;
    const int keep = GetParam().make(path);
    AppendFile file;
    bool opened = true;
    EXPECT_TRUE(test::ReturnsWithoutWaitingOn(path, [&] { opened = file.Open(path); }));
    if (keep >= 0)
        ::close(keep);
    ASSERT_FALSE(opened);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Append("line\r\n"));
    // Nothing reached, or was created at, what a link points to.
    EXPECT_EQ(Content(dir.Path() / kElsewhere), kElsewhereContent);
    EXPECT_FALSE(fs::exists(dir.Path() / kNowhere));
}

INSTANTIATE_TEST_SUITE_P(Table, AppendFileRefusesTest,
                         ::testing::Values(NotAFileCase{"FifoWithoutReader",
                                                        [](const fs::path& p) {
                                                            test::MakeFifo(p);
                                                            return -1;
                                                        }},
                                           NotAFileCase{"FifoWithReader",
                                                        [](const fs::path& p) {
                                                            test::MakeFifo(p);
                                                            return ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
                                                        }},
                                           NotAFileCase{"Folder",
                                                        [](const fs::path& p) {
                                                            fs::create_directory(p);
                                                            return -1;
                                                        }},
                                           NotAFileCase{"DeviceLink",
                                                        [](const fs::path& p) {
                                                            fs::create_symlink("/dev/null", p);
                                                            return -1;
                                                        }},
                                           // A link in place of a protocol, seal or journal would
                                           // carry the record into a file of someone else's choosing.
                                           NotAFileCase{"LinkToARegularFile",
                                                        [](const fs::path& p) {
                                                            fs::create_symlink(p.parent_path() / kElsewhere,
                                                                               p);
                                                            return -1;
                                                        }},
                                           NotAFileCase{"DanglingLink",
                                                        [](const fs::path& p) {
                                                            fs::create_symlink(p.parent_path() / kNowhere, p);
                                                            return -1;
                                                        }}),
                         [](const auto& p) { return std::string(p.param.name); });

#endif  // !_WIN32
}  // namespace
}  // namespace kalvent
