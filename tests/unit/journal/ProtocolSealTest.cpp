#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "journal/KeyFile.h"
#include "journal/ProtocolSeal.h"
#include "journal/SealedProtocol.h"
#include "plant/SettingsFiles.h"
#include "protocols/ProtocolRecorder.h"
#include "support/FileBytes.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

using test::ReadFileBytes;
using test::WriteFileBytes;

// A protocol of six CR LF lines written through the sealing opener and closed.
class SealFixture : public ::testing::Test {
  protected:
    SealFixture() {
        fs::create_directories(cfg);
        Write(protocol,
              {"head 1\r\n", "head 2\r\n", "\r\n", "     1\t20\r\n", "     2\t21\r\n", "     3\t22\r\n"});
    }
    void Write(const fs::path& path, const std::vector<std::string>& lines) {
        auto file =
            SealingOpener(KeyFilePath(cfg), [this](const SealedClose& c) { closes.push_back(c); })(path);
        ASSERT_TRUE(file);
        for (const auto& line : lines)
            ASSERT_TRUE(file->Append(line));
    }
    SealCheck Check() { return CheckSealFile(protocol, KeyFilePath(cfg)); }

    test::TempDir dir;
    fs::path cfg = dir.Path() / "CFG";
    fs::path protocol = dir.Path() / "E3_121226_101500.XLS";
    std::vector<SealedClose> closes;
};

TEST_F(SealFixture, IntactProtocolVerifiesAndItsCloseIsReported) {
    const SealCheck c = Check();
    EXPECT_EQ(c.state, SealState::Intact) << c.problem;
    EXPECT_TRUE(c.closed);
    EXPECT_EQ(c.lines, 6u);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].lines, 6u);
    EXPECT_TRUE(closes[0].sealed);
    EXPECT_EQ(ReadFileBytes(SealPath(protocol)).size(), 7 * kSealRecordSize);
}

// A source that hands out its text a few bytes at a time, 1, 2, 3, 1, 2, 3, ...
ChunkedInput::Read Trickle(std::string text) {
    return [text = std::move(text), at = std::size_t{0}, turn = std::size_t{0}](
               char* buffer, std::size_t size, std::size_t& got) mutable {
        got = std::min({size, text.size() - at, turn++ % 3 + 1});
        std::copy_n(text.data() + at, got, buffer);
        at += got;
        return true;
    };
}

struct Damage {
    const char* name;
    std::function<void(std::string& protocol, std::string& seal)> apply;
    std::size_t line;
    const char* says;
};

class SealDamageTest : public SealFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(SealDamageTest, IsFoundAndNamesTheLine) {
    std::string bytes = ReadFileBytes(protocol);
    std::string seal = ReadFileBytes(SealPath(protocol));
    GetParam().apply(bytes, seal);
    WriteFileBytes(protocol, bytes);
    WriteFileBytes(SealPath(protocol), seal);
    const SealCheck c = Check();
    EXPECT_EQ(c.state, SealState::Changed);
    EXPECT_EQ(c.line, GetParam().line);
    EXPECT_NE(c.problem.find(GetParam().says), std::string::npos) << c.problem;

    // Read in pieces that split lines and records anywhere, the check finds the same.
    HashKey key;
    ASSERT_EQ(LoadKey(KeyFilePath(cfg), key), KeyStatus::Ok);
    const SealCheck pieces =
        CheckSealStream(key, protocol.filename().string(), Trickle(bytes), Trickle(seal));
    EXPECT_EQ(pieces.state, c.state);
    EXPECT_EQ(pieces.line, c.line);
    EXPECT_EQ(pieces.problem, c.problem);
}

std::size_t LineStart(const std::string& s, int line) {
    std::size_t at = 0;
    for (int k = 1; k < line; ++k)
        at = s.find('\n', at) + 1;
    return at;
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, SealDamageTest,
    ::testing::Values(
        Damage{"OneCharacter", [](std::string& p, std::string&) { p[LineStart(p, 5) + 8] = '7'; }, 5,
               "line 5 differs"},
        Damage{
            "DeletedLine",
            [](std::string& p, std::string&) { p.erase(LineStart(p, 4), LineStart(p, 5) - LineStart(p, 4)); },
            4, "line 4 differs"},
        Damage{"DeletedLastLine", [](std::string& p, std::string&) { p.erase(LineStart(p, 6)); }, 6,
               "line 6 is missing"},
        Damage{"AppendedLine", [](std::string& p, std::string&) { p += "     4\t23\r\n"; }, 7,
               "line 7 was added after the protocol was closed"},
        Damage{"LineEndsConverted", [](std::string& p, std::string&) { p.erase(p.find('\r'), 1); }, 1,
               "line 1 differs"},
        Damage{"SealCutShort", [](std::string&, std::string& s) { s.resize(s.size() - 10); }, 7,
               "not whole records of 76: record 7 is cut short"},
        Damage{"SealRecordChanged",
               [](std::string&, std::string& s) {
                   char& c = s[kSealRecordSize + 20];
                   c = c == '0' ? '1' : '0';
               },
               2, "line 2 differs"},
        // A crash between the protocol line and its seal record.
        Damage{"LastLineNotSealed", [](std::string&, std::string& s) { s.resize(5 * kSealRecordSize); }, 6,
               "line 6 not sealed"}),
    [](const auto& c) { return std::string(c.param.name); });

// A line far longer than the buffers a check reads through is hashed whole: a change at its end
// is found.
TEST_F(SealFixture, ChangeDeepInALongLineIsFound) {
    const fs::path longer = dir.Path() / "E3_121226_101502.XLS";
    const std::string line = std::string(5 * kSealReadChunkBytes / 2, 'x') + "\r\n";
    Write(longer, {"head\r\n", line, "     1\t20\r\n"});
    ASSERT_EQ(CheckSealFile(longer, KeyFilePath(cfg)).state, SealState::Intact);
    std::string bytes = ReadFileBytes(longer);
    bytes[bytes.size() - 20] = 'y';
    WriteFileBytes(longer, bytes);
    const SealCheck c = CheckSealFile(longer, KeyFilePath(cfg));
    EXPECT_EQ(c.state, SealState::Changed);
    EXPECT_EQ(c.problem, "line 2 differs from the line sealed");
}

TEST_F(SealFixture, SealOfAnotherProtocolDoesNotFit) {
    const fs::path other = dir.Path() / "E3_121226_101501.XLS";
    fs::copy_file(protocol, other);
    fs::copy_file(SealPath(protocol), SealPath(other));
    const SealCheck c = CheckSealFile(other, KeyFilePath(cfg));
    EXPECT_EQ(c.state, SealState::Changed);
    EXPECT_EQ(c.line, 1u);
}

TEST_F(SealFixture, WithoutSealOrKeyNothingCanBeSaid) {
    const fs::path key = KeyFilePath(cfg);
    fs::rename(key, dir.Path() / "moved.key");
    EXPECT_EQ(Check().state, SealState::NotSealed);
    EXPECT_NE(Check().problem.find("no key"), std::string::npos);
    fs::rename(dir.Path() / "moved.key", key);
    fs::remove(SealPath(protocol));
    EXPECT_EQ(Check().state, SealState::NotSealed);
    EXPECT_NE(Check().problem.find("no seal"), std::string::npos);
}

TEST_F(SealFixture, ReopenedProtocolGoesOnWithItsChain) {
    Write(protocol, {"head 1\r\n", "     1\t30\r\n"});
    const SealCheck c = Check();
    EXPECT_EQ(c.state, SealState::Intact) << c.problem;
    EXPECT_EQ(c.lines, 8u);
}

// Killed between a line and its seal record, the writer leaves the seal a record short and not
// closed: opened again to go on, the protocol seals that line first and keeps one chain.
TEST_F(SealFixture, LineLeftUnsealedByAKillIsSealedWhenTheProtocolGoesOn) {
    std::string seal = ReadFileBytes(SealPath(protocol));
    seal.resize(5 * kSealRecordSize);  // neither line 6's record nor the close
    WriteFileBytes(SealPath(protocol), seal);
    ASSERT_TRUE(Check().unsealedTail);
    Write(protocol, {"     4\t23\r\n"});
    const SealCheck c = Check();
    EXPECT_EQ(c.state, SealState::Intact) << c.problem;
    EXPECT_EQ(c.lines, 7u);
}

// A kill leaves a line or two unsealed, never megabytes: such a tail is not sealed when the
// protocol goes on (nor read into memory), so it stays "not sealed".
TEST_F(SealFixture, LongUnsealedTailIsNotSealedWhenTheProtocolGoesOn) {
    std::string seal = ReadFileBytes(SealPath(protocol));
    seal.resize(5 * kSealRecordSize);
    WriteFileBytes(SealPath(protocol), seal);
    std::string bytes = ReadFileBytes(protocol);
    const std::string line(1000, 'x');
    for (int k = 0; k < 2000; ++k)
        bytes += line + "\r\n";
    WriteFileBytes(protocol, bytes);
    ASSERT_TRUE(Check().unsealedTail);
    Write(protocol, {"     4\t23\r\n"});
    const SealCheck c = Check();
    EXPECT_EQ(c.state, SealState::Changed);
    EXPECT_EQ(c.problem, "line 6 not sealed");
}

// Lines behind a closed seal are not the writer's: going on does not seal them.
TEST_F(SealFixture, LinesAddedAfterTheCloseStayUnsealedWhenTheProtocolGoesOn) {
    WriteFileBytes(protocol, ReadFileBytes(protocol) + "     9\t99\r\n");
    EXPECT_FALSE(Check().unsealedTail);
    Write(protocol, {"     4\t23\r\n"});
    const SealCheck c = Check();
    EXPECT_EQ(c.state, SealState::Changed);
    EXPECT_EQ(c.line, 7u);
}

#ifndef _WIN32
// A link put in place of the seal of a protocol that goes on: the seal records do not follow it.
TEST_F(SealFixture, ASealReplacedByALinkIsNotWrittenThrough) {
    const fs::path elsewhere = dir.Path() / "elsewhere.seal";
    fs::rename(SealPath(protocol), elsewhere);
    fs::create_symlink(elsewhere, SealPath(protocol));
    const std::string before = ReadFileBytes(elsewhere);
    Write(protocol, {"     4\t23\r\n"});
    EXPECT_EQ(ReadFileBytes(elsewhere), before);
    EXPECT_TRUE(fs::is_symlink(SealPath(protocol)));
}
#endif

TEST_F(SealFixture, KeyIsOwnerOnly) {
#ifndef _WIN32
    const auto perms = fs::status(KeyFilePath(cfg)).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
#endif
    EXPECT_EQ(fs::file_size(KeyFilePath(cfg)), 32u);
}

// A seal that refuses writes for a while: its records wait and go out with the next line.
TEST(SealedProtocolTest, SealWriteFaultDelaysRecordsButLosesNone) {
    test::TempDir dir;
    const fs::path cfg = dir.Path() / "CFG";
    fs::create_directories(cfg);
    const fs::path protocol = dir.Path() / "E1_010126_000000.XLS";
    bool sealFails = false;
    struct Flaky final : AppendTarget {
        std::unique_ptr<AppendTarget> real;
        bool* fails;
        bool Append(std::string_view b) override { return !*fails && real->Append(b); }
    };
    AppendOpener open = [&](const fs::path& p) -> std::unique_ptr<AppendTarget> {
        auto real = OpenAppendFile(p);
        if (p.extension() != ".seal")
            return real;
        auto f = std::make_unique<Flaky>();
        f->real = std::move(real);
        f->fails = &sealFails;
        return f;
    };
    {
        auto file = SealingOpener(KeyFilePath(cfg), nullptr, open)(protocol);
        ASSERT_TRUE(file->Append("a\r\n"));
        sealFails = true;
        ASSERT_TRUE(file->Append("b\r\n"));  // the protocol never waits for its seal
        EXPECT_EQ(CheckSealFile(protocol, KeyFilePath(cfg)).problem, "line 2 not sealed");
        sealFails = false;
        ASSERT_TRUE(file->Append("c\r\n"));
    }
    const SealCheck c = CheckSealFile(protocol, KeyFilePath(cfg));
    EXPECT_EQ(c.state, SealState::Intact) << c.problem;
    EXPECT_EQ(c.lines, 3u);
}

// The seal records go to the file with their line and are synced behind the recorder's back:
// while the syncs are held up every line written so far is sealed in the file already (a killed
// process loses none), and a sync that failed is told when the protocol closes.
TEST(SealedProtocolTest, SealRecordsAreWrittenAtOnceAndSyncedBehind) {
    test::TempDir dir;
    const fs::path cfg = dir.Path() / "CFG";
    fs::create_directories(cfg);
    const fs::path protocol = dir.Path() / "E1_010126_000000.XLS";
    struct HeldSync final : AppendTarget {
        std::unique_ptr<AppendTarget> real;
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
        bool fail = false;
        bool Append(std::string_view b) override { return real->Append(b); }
        bool AppendUnsynced(std::string_view b) override { return real->AppendUnsynced(b); }
        bool Sync() override {
            std::unique_lock lock(mutex);
            released.wait(lock, [this] { return release; });
            return !fail && real->Sync();
        }
    };
    HeldSync* held = nullptr;
    AppendOpener open = [&](const fs::path& p) -> std::unique_ptr<AppendTarget> {
        auto real = OpenAppendFile(p);
        if (p.extension() != ".seal")
            return real;
        auto h = std::make_unique<HeldSync>();
        h->real = std::move(real);
        held = h.get();
        return h;
    };
    std::vector<SealedClose> closes;
    {
        auto file = SealingOpener(
            KeyFilePath(cfg), [&](const SealedClose& c) { closes.push_back(c); }, open)(protocol);
        ASSERT_TRUE(file->Append("a\r\n"));
        ASSERT_TRUE(file->Append("b\r\n"));
        const SealCheck c = CheckSealFile(protocol, KeyFilePath(cfg));
        EXPECT_EQ(c.state, SealState::Intact) << c.problem;
        EXPECT_EQ(c.lines, 2u);
        ASSERT_NE(held, nullptr);
        {
            std::lock_guard lock(held->mutex);
            held->release = true;
            held->fail = true;
        }
        held->released.notify_all();
    }
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_FALSE(closes[0].sealed);
    EXPECT_EQ(CheckSealFile(protocol, KeyFilePath(cfg)).state, SealState::Intact);
}

// The recorder writes the same protocol bytes with and without its seal.
TEST(SealedRecorderTest, ProtocolBytesAreTheSameWithAndWithoutSeal) {
    auto run = [](bool sealed, fs::path& seal) {
        test::TestContext tc;
        Context& ctx = *tc.ctx;
        test::ConfigureRecordedInstallation(ctx, 0);
        std::string bytes;
        {
            ProtocolRecorder prot(ctx, sealed ? SealingOpener(KeyFilePath(ctx.paths.Cfg()), nullptr)
                                              : AppendOpener(OpenAppendFile));
            StatusRecord s;
            s.programState = 3;
            s.programNumber = 7;
            s.stepNumber = 1;
            s.advanceFlags = 0x01;
            for (int minute = 0; minute < 5; ++minute) {
                tc.clock.now.minute = 15 + minute;
                s.stepMinutes = static_cast<std::uint8_t>(minute);
                s.analogValue[0] = static_cast<std::int16_t>(2000 + 37 * minute);
                ctx.Record(0).status.Store(s);
                prot.Tick(0);
            }
            const fs::path path = prot.OpenProtocolPath(0);
            s.programState = 9;
            ctx.Record(0).status.Store(s);
            prot.Tick(0);
            bytes = ReadFileBytes(path);
            if (sealed) {
                const SealCheck c = CheckSealFile(path, KeyFilePath(ctx.paths.Cfg()));
                EXPECT_EQ(c.state, SealState::Intact) << c.problem;
                EXPECT_TRUE(c.closed);
                seal = SealPath(path);
            } else {
                EXPECT_FALSE(fs::exists(SealPath(path)));
            }
        }
        return bytes;
    };
    fs::path seal;
    const std::string plain = run(false, seal);
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(run(true, seal), plain);
}

}  // namespace
}  // namespace kalvent
