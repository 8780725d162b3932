// Reading and writing whole files when something other than a file sits at a name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#ifdef _WIN32
// Without the min and max macros, which would break the standard library's names after it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileIo.h"
#include "support/NonRegularFiles.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::span<const std::byte> Bytes(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32  // FIFOs, devices and size limits are POSIX
struct SpecialCase {
    const char* name;
    void (*make)(const fs::path& at, const fs::path& folder);
};

class SpecialFileRead : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFileRead, IsUnreadableAndNotWaitedOn) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "SysParameter.dat";
    GetParam().make(file, dir.Path());
    std::vector<std::byte> content{std::byte{1}};
    ReadStatus status = ReadStatus::Ok;
    EXPECT_TRUE(test::FinishesWithoutWaiting([&] { status = ReadFilePrefix(file, 144, content); }, file));
    EXPECT_EQ(status, ReadStatus::Unreadable);
    EXPECT_TRUE(content.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpecialFileRead,
    ::testing::Values(
        SpecialCase{"Fifo",
                    [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        SpecialCase{"LinkToFifo",
                    [](const fs::path& at, const fs::path& folder) {
                        ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
                        fs::create_symlink(folder / "fifo", at);
                    }},
        SpecialCase{"LinkToDevice",
                    [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }},
        SpecialCase{"Folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }}),
    [](const auto& tc) { return std::string(tc.param.name); });

#endif  // !_WIN32
TEST(FileReadTest, MissingAndRegularFiles) {
    test::TempDir dir;
    std::vector<std::byte> content;
    EXPECT_EQ(ReadFilePrefix(dir.Path() / "missing", 10, content), ReadStatus::Missing);
    EXPECT_EQ(ReadFilePrefix(dir.Path() / "missing" / "below", 10, content), ReadStatus::Missing);
    WriteText(dir.Path() / "file", "abcdef");
#ifndef _WIN32  // links need a privilege on Windows
    fs::create_symlink(dir.Path() / "file", dir.Path() / "link");
    ASSERT_EQ(ReadFilePrefix(dir.Path() / "link", 4, content), ReadStatus::Ok);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(content.data()), content.size()), "abcd");
#endif
    ASSERT_EQ(ReadFilePrefix(dir.Path() / "file", 4, content), ReadStatus::Ok);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(content.data()), content.size()), "abcd");
    ASSERT_EQ(ReadFilePrefix(dir.Path() / "file", 1 << 30, content), ReadStatus::Ok);
    EXPECT_EQ(content.size(), 6u);
}

class DurableWriteTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    fs::path status = dir.Path() / "LASTSTATUS_S";
    fs::path victim = dir.Path() / "victim";
    std::string error;
};

#ifndef _WIN32  // FIFOs, devices and size limits are POSIX
// A link planted at a name the writer might use must not redirect the write to its target: not
// at the fixed temporary name of earlier versions, nor at the target itself (the link is replaced,
// its target stays as it was).
TEST_F(DurableWriteTest, PlantedLinksDoNotRedirectTheWrite) {
    for (const fs::path& planted : {fs::path(status.string() + ".tmp~"), status}) {
        SCOPED_TRACE(planted.filename().string());
        WriteText(victim, "precious");
        fs::remove(planted);
        fs::create_symlink(victim, planted);
        ASSERT_TRUE(WriteFileDurably(status, Bytes("new status"), &error)) << error;
        EXPECT_EQ(ReadAll(victim), "precious");
        EXPECT_FALSE(fs::is_symlink(status));
        EXPECT_EQ(ReadAll(status), "new status");
    }
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"LASTSTATUS_S", "LASTSTATUS_S.tmp~", "victim"}));
}

TEST_F(DurableWriteTest, FifoAtTheOldTemporaryNameIsNotWaitedOn) {
    const fs::path fifo = status.string() + ".tmp~";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    bool written = false;
    EXPECT_TRUE(test::FinishesWithoutWaiting(
        [&] { written = WriteFileDurably(status, Bytes("new status"), &error); }, fifo));
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(ReadAll(status), "new status");
}

TEST_F(DurableWriteTest, SpecialFileAtTheTargetIsRefusedAndKept) {
    ASSERT_EQ(::mkfifo(status.c_str(), 0600), 0);
    bool written = true;
    EXPECT_TRUE(test::FinishesWithoutWaiting(
        [&] { written = WriteFileDurably(status, Bytes("new status"), &error); }, status));
    EXPECT_FALSE(written);
    EXPECT_NE(error.find(status.string()), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(status));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"LASTSTATUS_S"});
}

TEST_F(DurableWriteTest, TemporaryFileIsNewAndLeavesNoTrace) {
    WriteText(status, "old");
    for (int k = 0; k < 20; ++k)
        ASSERT_TRUE(WriteFileDurably(status, Bytes("new " + std::to_string(k)), &error)) << error;
    EXPECT_EQ(ReadAll(status), "new 19");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"LASTSTATUS_S"});
    struct stat st {};
    ASSERT_EQ(::stat(status.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0600, 0600u);  // readable and writable by its owner, as before
}
#endif  // !_WIN32

// A block file is replaced while a reader has it open (the desktop program reads while kalventctl
// saves): the replace succeeds at once, the reader goes on with the whole old content and the
// next reader gets the whole new one.
TEST(ReplaceWhileReadTest, ReaderKeepsTheOldFileAndTheReplaceSucceeds) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "SysParameter.dat";
    WriteText(file, "old content");
    InputFile reader;
    ASSERT_EQ(reader.Open(file), ReadStatus::Ok);
    std::string error;
    ASSERT_TRUE(WriteFileDurably(file, Bytes("new content"), &error)) << error;
    char buffer[64] = {};
    std::size_t got = 0;
    ASSERT_TRUE(reader.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "old content");
    reader.Close();
    EXPECT_EQ(ReadAll(file), "new content");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"SysParameter.dat"});
}

#ifdef _WIN32
// A program that holds the block file open without sharing delete access (an editor, a virus
// scanner) keeps the old file under its name: a short hold is waited out, a long one fails the
// write with the old file whole and no temporary file left beside it.
TEST(ReplaceWhileReadTest, HoldWithoutDeleteSharingIsWaitedOutOnlyBriefly) {
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released after a moment" : "held throughout");
        test::TempDir dir;
        const fs::path file = dir.Path() / "SysParameter.dat";
        WriteText(file, "old content");
        HANDLE hold = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(hold, INVALID_HANDLE_VALUE);
        std::thread release;
        if (released)
            release = std::thread([hold] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                ::CloseHandle(hold);
            });
        std::string error;
        const bool written = WriteFileDurably(file, Bytes("new content"), &error);
        if (release.joinable())
            release.join();
        else
            ::CloseHandle(hold);
        EXPECT_EQ(written, released) << error;
        EXPECT_EQ(ReadAll(file), released ? "new content" : "old content");
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"SysParameter.dat"});
    }
}
#endif  // _WIN32

}  // namespace
}  // namespace kalvent
