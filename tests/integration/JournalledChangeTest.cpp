// A changing kalventctl command that cannot journal its change does not make it, or, when the
// record fails after the change, says so with exit code 1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "journal/JournalTime.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/OneInstallationTable.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// Crosses ways to make the journal unwritable with commands that change parameters, and expects
// exit code 1, a message and no parameter file. SetUp writes only the installation table, so
// whether the parameter file exists afterwards tells if the change was made. The last test lets
// the journal open but not grow, which moves the failure behind the change, and there the file
// must exist.
struct Fault {
    const char* name;
    std::function<void(const fs::path& root)> make;
};

struct Change {
    const char* name;
    std::vector<std::string> args;
    const char* file;  // below the data root: the file the command would change
};

// Uses the current month, so that a fault placed here lies where the command will look for its
// journal.
fs::path MonthFile(const fs::path& root) {
    return root / "LOGS" / "JOURNAL" / (FormatJournalTime(std::chrono::system_clock::now()).month + ".jsonl");
}

// The first fault leaves a key file of only five bytes. The second puts a folder under the journal
// file's name, which cannot be opened for writing.
const Fault kFaults[] = {
    {"KeyDamaged", [](const fs::path& root) { test::WriteFileBytes(root / "CFG" / "journal.key", "short"); }},
    {"JournalFileIsAFolder", [](const fs::path& root) { fs::create_directories(MonthFile(root)); }},
};

const Change kChanges[] = {
    {"ParamsInit", {"params", "init", "--installation", "2", "--set", "inst"}, "CFG/MParameter.dat"},
    {"ParamsSet",
     {"params", "set", "--installation", "2", "--set", "inst", "--row", "7", "180"},
     "CFG/MParameter.dat"},
};

class ChangePlant : public ::testing::Test {
  protected:
    void SetUp() override { test::WriteOneInstallationTable(root_); }

    struct Run {
        int code;
        std::string err;
    };
    Run Ctl(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--data-root", root_.string()};
        all.insert(all.end(), args.begin(), args.end());
        test::ChildProcess ctl(KALVENTCTL_BIN, all, root_);
        const int code = ctl.Wait();
        return {code, ctl.Stderr()};
    }

    test::TempDir dir_;
    fs::path root_ = dir_.Path() / "Kalvent";
};

class JournalledChange : public ChangePlant,
                         public ::testing::WithParamInterface<std::tuple<Fault, Change>> {};

TEST_P(JournalledChange, RefusedBeforeAnythingChanges) {
    const auto& [fault, change] = GetParam();
    fault.make(root_);
    const Run r = Ctl(change.args);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("nothing changed: the journal cannot be written"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root_ / change.file)) << change.file;
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalledChange,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::ValuesIn(kChanges)),
                         [](const auto& c) {
                             // Joins both names, as in KeyDamaged_ParamsInit, which keeps the
                             // names of the combinations unique as GoogleTest requires.
                             return std::string(std::get<0>(c.param).name) + "_" + std::get<1>(c.param).name;
                         });

#ifndef _WIN32
// The journal's file is there and opens, but the disk takes no more of it: the parameter file is
// written, its record is not.
TEST_F(ChangePlant, ARecordThatFailsAfterTheChangeIsExitOne) {
    constexpr std::uint64_t kLimit = 64 * 1024;
    fs::create_directories(MonthFile(root_).parent_path());
    // Filled to exactly the limit of 65536 bytes, so that even one more byte is refused, while the
    // much smaller parameter file still fits. This has to happen before the limit is set.
    test::WriteFileBytes(MonthFile(root_), std::string(kLimit, 'x'));
    Run r;
    {
        // Kept in its own block so that the limit covers the command but is gone before the
        // results are checked.
        test::FileSizeLimit limit(kLimit);
        r = Ctl({"params", "init", "--installation", "2", "--set", "inst"});
    }
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("the change was made, but its journal record could not be written"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(root_ / "CFG" / "MParameter.dat"));
}
#endif

}  // namespace
}  // namespace kalvent
