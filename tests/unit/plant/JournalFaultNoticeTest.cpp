// The running program goes on when its journal cannot be written, and tells its operator once
// that it fails and once that it works again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "journal/KeyFile.h"
#include "plant/JournalSetup.h"
#include "support/FileBytes.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

// The journal tries again every second.
constexpr auto kPatience = std::chrono::seconds(10);

bool WaitForMessages(const test::RecordingOperator& op, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (op.Messages().size() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(JournalFaultNotice, AWarningWhileItFailsAndANoteWhenItWorksAgain) {
    test::TestContext tc;
    Context& ctx = *tc.ctx;
    CreateFolderTree(ctx.paths);
    const std::filesystem::path keyFile = KeyFilePath(ctx.paths.Cfg());
    test::WriteFileBytes(keyFile, "short");  // no key of 32 bytes
    // Owner-only like a key of ours, so it is damaged rather than refused.
    std::filesystem::permissions(keyFile,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    StartJournal(ctx);
    for (int k = 0; k < 3; ++k)
        Note(ctx, JournalEvent("login", 0, "3"));
    ASSERT_TRUE(WaitForMessages(tc.op, 1));
    // Told once, however many records wait and however often it is tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    auto messages = tc.op.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_NE(messages[0].text.find("journal.key"), std::string::npos) << messages[0].text;

    std::filesystem::remove(keyFile);  // a new key is made on the next try
    ASSERT_TRUE(ctx.journal->Flush(kPatience));
    ASSERT_TRUE(WaitForMessages(tc.op, 2));
    messages = tc.op.Messages();
    EXPECT_EQ(messages[1].icon, MessageIcon::Information);
    EXPECT_EQ(messages.size(), 2u);
}

}  // namespace
}  // namespace kalvent
