#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/NonRegularFiles.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "texts/BlockFile.h"
#include "texts/ErrorTexts.h"

namespace kalvent {
namespace {

std::vector<char> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteRaw(const std::filesystem::path& p, std::size_t size, char value) {
    std::ofstream out(p, std::ios::binary);
    std::string bytes(size, value);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class BlockFileTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    test::RecordingOperator op;
    TextStore texts;
    BlockFile templ{texts, op};
    std::filesystem::path file = dir.Path() / "Block.dat";
};

struct LoadCase {
    const char* name;
    std::size_t fileSize;  // bytes of 0x11 in the file
    bool loaded;           // false: reported, the block keeps what it had
};

class BlockFileLoad : public BlockFileTest, public ::testing::WithParamInterface<LoadCase> {};

// Only a file of exactly the block's size is taken; a cut or overlong file is not half-applied.
TEST_P(BlockFileLoad, TakesOnlyAFileOfTheBlocksSize) {
    const auto& c = GetParam();
    WriteRaw(file, c.fileSize, 0x11);
    std::array<std::uint8_t, 8> block;
    block.fill(0x77);
    EXPECT_EQ(templ.Load(block, file, ErrorText::ParameterFileUnreadable), c.loaded) << c.name;
    std::array<std::uint8_t, 8> expected;
    expected.fill(c.loaded ? 0x11 : 0x77);
    EXPECT_EQ(block, expected) << c.name;
    auto messages = op.Messages();
    if (c.loaded) {
        EXPECT_TRUE(messages.empty()) << c.name;
    } else {
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].caption, "F E H L E R");
        EXPECT_EQ(messages[0].text,
                  "M+R Parameterdatei kann nicht gelesen werden !\n\n>> " + file.string() + " <<");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockFileLoad,
                         ::testing::Values(LoadCase{"empty", 0, false}, LoadCase{"short", 5, false},
                                           LoadCase{"oneShort", 7, false}, LoadCase{"exact", 8, true},
                                           LoadCase{"oneLong", 9, false}, LoadCase{"long", 20, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BlockFileTest, UnreadableFileIsReportedWithPathAndLeavesTheBlock) {
    std::filesystem::create_directory(file);  // exists, but cannot be read as a file
    std::array<std::uint8_t, 4> block{1, 2, 3, 4};
    EXPECT_FALSE(templ.Load(block, file, ErrorText::ConfigurationUnreadable));
    EXPECT_EQ(block, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    auto messages = op.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "F E H L E R");
    EXPECT_EQ(messages[0].text,
              "Kongigurationsdatei kann nicht gelesen werden !\n\n>> " + file.string() + " <<");
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
}

TEST_F(BlockFileTest, SaveReplacesTheWholeFile) {
    WriteRaw(file, 100, 0x55);
    std::array<std::uint8_t, 3> block{7, 8, 9};
    ASSERT_TRUE(templ.Save(block, file, ErrorText::ParameterFileUnwritable));
    EXPECT_EQ(ReadAll(file), (std::vector<char>{7, 8, 9}));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(BlockFileTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    // The temporary file cannot be created (its longer name exceeds the file system's limit):
    // the write fails before the old file is touched.
    file = dir.Path() / std::string(251, 'B');
    WriteRaw(file, 4, 0x55);
    std::array<std::uint8_t, 3> block{7, 8, 9};
    EXPECT_FALSE(templ.Save(block, file, ErrorText::ConfigurationUnwritable));
    EXPECT_EQ(ReadAll(file), std::vector<char>(4, 0x55));
    auto messages = op.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Konfigurationsdatei kann nicht geschrieben werden !\n\n>> " + file.string() + " <<");
}

#ifndef _WIN32  // FIFOs, devices and size limits are POSIX
// A FIFO put where a block file belongs is reported like any file that cannot be read or
// written, and never waited on (the unit test binary would hang on a plain open).
TEST_F(BlockFileTest, FifoInPlaceOfTheFileIsReportedForLoadAndSave) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    std::array<std::uint8_t, 4> block{1, 2, 3, 4};
    EXPECT_TRUE(test::FinishesWithoutWaiting(
        [&] { EXPECT_FALSE(templ.Load(block, file, ErrorText::CannotReadFile)); }, file));
    EXPECT_EQ(block, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(test::FinishesWithoutWaiting(
        [&] { EXPECT_FALSE(templ.Save(block, file, ErrorText::CannotWriteFile)); }, file));
    EXPECT_TRUE(std::filesystem::is_fifo(file));
    auto messages = op.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Kann folgende Datei nicht lesen:\n\n>> " + file.string() + " <<");
    EXPECT_EQ(messages[1].text, "Kann folgende Datei nicht schreiben:\n\n>> " + file.string() + " <<");
}
#endif  // !_WIN32

TEST_F(BlockFileTest, SaveIntoMissingFolderFails) {
    std::array<std::uint8_t, 3> block{};
    EXPECT_FALSE(templ.Save(block, dir.Path() / "nowhere" / "x.dat", ErrorText::CannotWriteFile));
    ASSERT_EQ(op.Messages().size(), 1u);
    EXPECT_EQ(op.Messages()[0].text.rfind("Kann folgende Datei nicht schreiben:\n\n>> ", 0), 0u);
}

}  // namespace
}  // namespace kalvent
