/*
 * Checks the opener that wraps another opener and passes a copy of each completed line to a
 * callback. The fixture collects these copies in order; the tests append through the wrapped file
 * and then compare the copies' text and line numbers, with the inner opener being either the real
 * one or one whose appends fail.
 */
#include <gtest/gtest.h>

#include "protocols/ProtocolCopyOpener.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// A protocol file whose appends fail on demand, as on a full disk.
class FailingFile final : public AppendTarget {
  public:
    explicit FailingFile(bool& fail) : fail_(fail) {}
    bool Append(std::string_view) override { return !fail_; }

  private:
    // Refers to the test's own flag, so the test can change the outcome while the file is open.
    bool& fail_;
};

class CopyOpenerTest : public ::testing::Test {
  protected:
    CopyOpenerTest() { fs::create_directories(protocol.parent_path()); }
    // The callback captures the fixture, so a file opened this way must not outlive it.
    AppendOpener Opener(AppendOpener open = OpenAppendFile) {
        return ProtocolCopyOpener(
            dir.Path(), [this](ProtocolLineCopy c) { copies.push_back(std::move(c)); }, std::move(open));
    }

    test::TempDir dir;
    // Initialised from dir, which therefore has to be declared first.
    fs::path protocol = dir.Path() / "LOGS" / "E12" / "E12_261213_080000.XLS";
    std::vector<ProtocolLineCopy> copies;
};

TEST_F(CopyOpenerTest, EveryWholeLineIsCopiedWithItsNumberAndTheFileKeepsItsBytes) {
    test::WriteFileBytes(protocol, "head\r\n\r\n");  // a protocol reopened after a restart
    // The literal is split after \xb0 because the hex escape would otherwise take in the C.
    const std::string appended =
        "     1\t20,5\r\n     2\t21\r\n     3\t\xb0"
        "C";
    {
        auto file = Opener()(protocol);
        ASSERT_TRUE(file);
        // The first 13 characters are exactly line one with its CR LF. The next append holds line
        // two and an unfinished line three, which the last one completes.
        ASSERT_TRUE(file->Append(appended.substr(0, 13)));
        ASSERT_TRUE(file->Append(appended.substr(13)));
        ASSERT_TRUE(file->Append("\r\n"));
    }
    EXPECT_EQ(test::ReadFileBytes(protocol), "head\r\n\r\n" + appended + "\r\n");
    ASSERT_EQ(copies.size(), 3u);
    const std::vector<std::string> texts = {"     1\t20,5", "     2\t21",
                                            "     3\t\xb0"
                                            "C"};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i].installation, 12);
        EXPECT_EQ(copies[i].file, "LOGS/E12/E12_261213_080000.XLS");
        // The two lines already in the file count, so the first new one is number 3.
        EXPECT_EQ(copies[i].line, 3 + i);
        EXPECT_EQ(copies[i].text, texts[i]);
    }
}

TEST_F(CopyOpenerTest, AnAppendThatFailedIsNotCopied) {
    bool fail = true;
    auto file = Opener([&fail](const fs::path&) { return std::make_unique<FailingFile>(fail); })(protocol);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->Append("lost\r\n"));
    fail = false;
    EXPECT_TRUE(file->Append("kept\r\n"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].text, "kept");
    // The failed append used up no line number.
    EXPECT_EQ(copies[0].line, 1u);
}

}  // namespace
}  // namespace kalvent
