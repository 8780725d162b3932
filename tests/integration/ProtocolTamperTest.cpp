// kalventctl protocol verify on protocols written and sealed by the recorder's own opener, their
// close journaled as the engine journals it, then tampered with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "journal/Journal.h"
#include "journal/KeyFile.h"
#include "journal/ProtocolSeal.h"
#include "journal/SealedProtocol.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kName = "E2_121226_101500.XLS";
const std::vector<std::string> kLines = {"Anlage\r\n",       "2\tx\r\n",          "\r\n",
                                         "Minute\r\n",       "     1\t1\t20\r\n", "     2\t1\t21\r\n",
                                         "     3\t1\t22\r\n"};

std::size_t LineStart(const std::string& s, std::size_t line) {
    std::size_t at = 0;
    for (std::size_t k = 1; k < line; ++k)
        at = s.find('\n', at) + 1;
    return at;
}

// The protocol and its seal as bytes, to be changed by a case; a seal set to nullopt is removed.
struct Files {
    std::string protocol;
    std::optional<std::string> seal;
};

struct TamperCase {
    const char* name;
    bool journaled;  // the close went into the journal (the engine's way); else the writer was killed
    std::function<void(Files&)> tamper;
    const char* mark;  // the running batch's protocol in STATUS/OPENPROTOCOLS
    int code;
    const char* says;
};

class ProtocolTamper : public ::testing::TestWithParam<TamperCase> {
  protected:
    void SetUp() override {
        fs::create_directories(root_ / "CFG");
        fs::create_directories(folder_);
        fs::create_directories(root_ / "STATUS");
    }

    // Writes the protocol through the sealing opener and closes it; the close goes into the journal
    // as the engine records it, unless the case stands for a writer that was killed (its seal then
    // lacks the close record and the journal knows of no close).
    void WriteProtocol(bool journaled) {
        const fs::path key = KeyFilePath(root_ / "CFG");
        Journal journal(root_ / "LOGS" / "JOURNAL", key, {});
        {
            auto file = SealingOpener(key, [&](const SealedClose& c) {
                if (journaled)
                    journal.Record(SealedCloseEvent(c, 2, "0"));
            })(protocol_);
            ASSERT_TRUE(file);
            for (const std::string& line : kLines)
                ASSERT_TRUE(file->Append(line));
        }
        ASSERT_TRUE(journal.Flush(10s));
        if (!journaled) {
            std::string seal = test::ReadFileBytes(SealPath(protocol_));
            seal.resize(seal.size() - kSealRecordSize);
            test::WriteFileBytes(SealPath(protocol_), seal);
        }
    }

    struct Run {
        int code;
        std::string out, err;
    };
    Run Verify() {
        test::ChildProcess ctl(KALVENTCTL_BIN, {"--data-root", root_.string(), "protocol", "verify", kName},
                               dir_.Path());
        const int code = ctl.Wait();
        return {code, ctl.Stdout(), ctl.Stderr()};
    }

    test::TempDir dir_;
    fs::path root_ = dir_.Path() / "Kalvent";
    fs::path folder_ = root_ / "LOGS" / "E2";
    fs::path protocol_ = folder_ / kName;
};

TEST_P(ProtocolTamper, ExitCodeNamesThePlace) {
    const TamperCase& c = GetParam();
    WriteProtocol(c.journaled);
    Files files{test::ReadFileBytes(protocol_), test::ReadFileBytes(SealPath(protocol_))};
    c.tamper(files);
    test::WriteFileBytes(protocol_, files.protocol);
    if (files.seal)
        test::WriteFileBytes(SealPath(protocol_), *files.seal);
    else
        fs::remove(SealPath(protocol_));
    if (*c.mark != '\0')
        test::WriteFileBytes(root_ / "STATUS" / "OPENPROTOCOLS", std::string("2\t") + c.mark + "\n");

    const Run r = Verify();
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
}

// Keeps the first n lines of the protocol and the seal records of exactly those lines: what
// someone without the key can cut off and still have a seal that fits.
void CutToLines(Files& f, std::size_t n) {
    f.protocol.resize(LineStart(f.protocol, n + 1));
    f.seal->resize(n * kSealRecordSize);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ProtocolTamper,
    ::testing::Values(
        TamperCase{"Intact", true, [](Files&) {}, "", 0, "intact, closed after 7 lines"},
        TamperCase{"LineEdited", true, [](Files& f) { f.protocol[f.protocol.rfind("21")] = '9'; }, "", 1,
                   "CHANGED: line 6 differs"},
        TamperCase{"LineRemoved", true,
                   [](Files& f) {
                       f.protocol.erase(LineStart(f.protocol, 5),
                                        LineStart(f.protocol, 6) - LineStart(f.protocol, 5));
                   },
                   "", 1, "CHANGED: line 5 differs"},
        TamperCase{"LineInserted", true,
                   [](Files& f) { f.protocol.insert(LineStart(f.protocol, 6), "     1\t1\t19\r\n"); }, "", 1,
                   "CHANGED: line 6 differs"},
        TamperCase{"SuffixCutWithItsSealRecords", true, [](Files& f) { CutToLines(f, 5); }, "", 1,
                   "closed after 7 lines, the file holds 5 sealed lines: line 6 on is missing"},
        TamperCase{"CloseRecordRemoved", true, [](Files& f) { CutToLines(f, 7); }, "", 1,
                   "closed after 7 lines, the seal has no matching close there"},
        TamperCase{"SealRemoved", true, [](Files& f) { f.seal.reset(); }, "", 1,
                   "the seal is missing, but the journal (20"},
        // No close in the journal: the writer was killed, or the journal's record is gone too.
        TamperCase{"NotClosedNoLongerWritten", false, [](Files&) {}, "", 1,
                   "WARNING: not closed, though no longer being written: 7 lines verify"},
        TamperCase{"NotClosedSuffixCut", false, [](Files& f) { CutToLines(f, 4); }, "E2_121226_101501.XLS", 1,
                   "WARNING: not closed, though no longer being written: 4 lines verify"},
        TamperCase{"NotClosedStillWritten", false, [](Files&) {}, kName, 0,
                   "intact, 7 lines, not closed (still being written)"},
        TamperCase{"NeverSealed", false, [](Files& f) { f.seal.reset(); }, "", 2, "no seal"}),
    [](const auto& c) { return std::string(c.param.name); });

// A long protocol is checked with the memory of a few buffers: the protocol and its seal are read
// piece by piece and each line is hashed as it is read. The protocol is a sparse file of long
// lines of zero bytes, so it takes no time to write and little room on the disk.
TEST(ProtocolVerifyMemory, LongProtocolIsCheckedInBoundedMemory) {
    constexpr std::size_t kProtocolBytes = std::size_t{200} << 20;
    constexpr std::size_t kLineBytes = std::size_t{1} << 20;
    // Far below the protocol's size, far above what a run of the program needs by itself.
    constexpr long kPeakBoundKb = 64 * 1024;

    test::TempDir dir;
    const fs::path root = dir.Path() / "Kalvent";
    const fs::path folder = root / "LOGS" / "E2";
    fs::create_directories(folder);
    fs::create_directories(root / "CFG");
    const fs::path protocol = folder / kName;
    HashKey key;
    ASSERT_TRUE(LoadOrCreateKey(KeyFilePath(root / "CFG"), key, nullptr));

    const int fd = ::open(protocol.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    std::string line(kLineBytes, '\0');
    line.back() = '\n';
    std::string seal;
    ChainHash tip = SealChainStart(key, kName);
    for (std::size_t n = 1; n * kLineBytes <= kProtocolBytes; ++n) {
        ASSERT_EQ(::pwrite(fd, "\n", 1, static_cast<off_t>(n * kLineBytes - 1)), 1);
        ChainHash hash;
        seal += SealLineRecord(key, tip, n, line, hash);
        tip = hash;
    }
    ::close(fd);
    ChainHash closed;
    seal += SealCloseRecord(key, tip, kProtocolBytes / kLineBytes, closed);
    test::WriteFileBytes(SealPath(protocol), seal);

    test::ChildProcess ctl(KALVENTCTL_BIN, {"--data-root", root.string(), "protocol", "verify", kName},
                           dir.Path());
    ASSERT_EQ(ctl.Wait(60s), 0) << ctl.Stdout() << ctl.Stderr();
    EXPECT_NE(ctl.Stdout().find("intact, closed after 200 lines"), std::string::npos) << ctl.Stdout();
    // A sanitizer keeps freed memory in quarantine and shadows the rest: the bound says nothing there.
    if (!test::kUnderAddressSanitizer && !test::kUnderThreadSanitizer) {
        EXPECT_LT(ctl.MaxRssKb(), kPeakBoundKb);
    }
}

}  // namespace
}  // namespace kalvent
