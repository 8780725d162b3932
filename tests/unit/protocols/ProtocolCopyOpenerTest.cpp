/*
 * Checks that wrapping a protocol's append target hands out its finished lines without changing
 * what reaches the file. An AppendOpener turns a path into an AppendTarget; ProtocolCopyOpener
 * takes such an opener, the data root and a callback, and returns another opener. Appended bytes
 * go through the wrapper to the inner file, and completed lines come back through the callback
 * into a vector. The fixture drives the wrapper directly, on a real file or a failing one; the
 * last test lets a whole recorder write through it.
 */
#include <gtest/gtest.h>

#include "journal/KeyFile.h"
#include "journal/SealedProtocol.h"
#include "plant/SettingsFiles.h"
#include "protocols/ProtocolCopyOpener.h"
#include "protocols/ProtocolRecorder.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// A protocol file whose appends fail on demand, as on a full disk.
class FailingFile final : public AppendTarget {
  public:
    // Holds a reference, so the test can switch the failure off while the file stays open; the
    // flag must outlive the file.
    explicit FailingFile(bool& fail) : fail_(fail) {}
    bool Append(std::string_view) override { return !fail_; }

  private:
    bool& fail_;
};

class CopyOpenerTest : public ::testing::Test {
  protected:
    CopyOpenerTest() { fs::create_directories(protocol.parent_path()); }
    // The callback captures this, so a file opened here must not outlive the fixture.
    AppendOpener Opener(AppendOpener open = OpenAppendFile) {
        return ProtocolCopyOpener(
            dir.Path(), [this](ProtocolLineCopy c) { copies.push_back(std::move(c)); }, std::move(open));
    }

    // Must stay declared before protocol, whose initializer already calls dir.Path().
    test::TempDir dir;
    fs::path protocol = dir.Path() / "LOGS" / "E12" / "E12_261213_080000.XLS";
    std::vector<ProtocolLineCopy> copies;
};

TEST_F(CopyOpenerTest, EveryWholeLineIsCopiedWithItsNumberAndTheFileKeepsItsBytes) {
    // Two line ends are already in the file, so the first line appended is number 3.
    test::WriteFileBytes(protocol, "head\r\n\r\n");  // a protocol reopened after a restart
    // The literal is split after \xb0 because the C would otherwise be read as another hex digit
    // of the escape.
    const std::string appended =
        "     1\t20,5\r\n     2\t21\r\n     3\t\xb0"
        "C";
    {
        auto file = Opener()(protocol);
        ASSERT_TRUE(file);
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
        // The name is relative to the data root and uses forward slashes.
        EXPECT_EQ(copies[i].file, "LOGS/E12/E12_261213_080000.XLS");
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
    EXPECT_EQ(copies[0].line, 1u);
}

// The recorder writing a sealed protocol through the copy: the copies are the file's lines, one
// for one, and the file is what the recorder writes without the copy.
TEST(ProtocolCopyOfTheRecorder, CopiesAreTheProtocolsLinesOneForOne) {
    test::TestContext tc;
    Context& ctx = *tc.ctx;
    test::ConfigureRecordedInstallation(ctx, 2);
    std::vector<ProtocolLineCopy> copies;
    fs::path protocol;
    {
        ProtocolRecorder prot(
            ctx, ProtocolCopyOpener(
                     ctx.paths.Root(), [&](ProtocolLineCopy c) { copies.push_back(std::move(c)); },
                     SealingOpener(KeyFilePath(ctx.paths.Cfg()), {})));
        StatusRecord status;
        status.programState = 3;
        status.programNumber = 7;
        status.stepNumber = 1;
        status.batchNumber = 4711;
        for (int minute = 0; minute < 6; ++minute) {
            status.stepMinutes = static_cast<std::uint8_t>(minute);
            // Index 2 is the installation numbered 3, hence the E3 names below.
            ctx.Record(2).status.Store(status);
            prot.Tick(2);
        }
        // The path is asked for while the recorder still has the protocol open; the file is read
        // after the recorder is gone.
        protocol = prot.OpenProtocolPath(2);
    }
    const std::string bytes = test::ReadFileBytes(protocol);
    std::vector<std::string> lines;
    // Only text closed by a line end counts as a line, as in the copies.
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    // Guards against a comparison that passes because hardly anything was written.
    ASSERT_GT(lines.size(), 5u);
    ASSERT_EQ(copies.size(), lines.size());
    const std::string name = "LOGS/E3/" + protocol.filename().string();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(copies[i].installation, 3);
        EXPECT_EQ(copies[i].file, name);
        EXPECT_EQ(copies[i].line, i + 1);
        EXPECT_EQ(copies[i].text, lines[i]);
    }
}

}  // namespace
}  // namespace kalvent
