#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

#include "protocols/ProtocolBacklog.h"
#include "protocols/ProtocolLineQueue.h"
#include "support/FileBytes.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A database stand-in: refuses a given number of batches, can be held inside Store() until the
// test lets it go, counts how often each (file, line) was sent, and answers what it holds of a
// file from what it took (so a line sent twice is one row, as in the database).
class FakeStore final : public ProtocolLineStore {
  public:
    bool Store(const std::vector<ProtocolLineCopy>& lines, std::string& error) override {
        std::unique_lock lock(mutex_);
        inside_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        inside_ = false;
        if (refusals_ != 0) {
            if (refusals_ != kAlways)
                --refusals_;
            error = "connection refused";
            return false;
        }
        for (const auto& line : lines) {
            ++stored_[{line.file, line.line}];
            texts_[{line.file, line.line}] = line.text;
        }
        return true;
    }

    bool Held(const std::vector<ProtocolFileKey>& files, std::vector<HeldLines>& held,
              std::string& error) override {
        std::lock_guard lock(mutex_);
        if (refusals_ != 0) {
            error = "connection refused";
            return false;
        }
        held.clear();
        for (const auto& f : files) {
            asked_.push_back(f.file);
            HeldLines h;
            for (const auto& [key, sends] : stored_) {
                if (key.first == f.file) {
                    ++h.count;
                    h.last = std::max(h.last, key.second);
                }
            }
            held.push_back(h);
        }
        return true;
    }

    static constexpr int kAlways = -1;
    void Refuse(int batches) {
        std::lock_guard lock(mutex_);
        refusals_ = batches;
    }
    void Hold(bool held) {
        {
            std::lock_guard lock(mutex_);
            held_ = held;
        }
        changed_.notify_all();
    }
    bool WaitInside() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [this] { return inside_; });
    }
    std::map<std::pair<std::string, std::uint64_t>, int> Stored() const {
        std::lock_guard lock(mutex_);
        return stored_;
    }
    // The files the store was asked about.
    std::vector<std::string> Asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    std::string Text(const std::string& file, std::uint64_t line) const {
        std::lock_guard lock(mutex_);
        auto it = texts_.find({file, line});
        return it == texts_.end() ? std::string() : it->second;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int refusals_ = 0;
    bool held_ = false;
    bool inside_ = false;
    std::map<std::pair<std::string, std::uint64_t>, int> stored_;
    std::map<std::pair<std::string, std::uint64_t>, std::string> texts_;
    std::vector<std::string> asked_;
};

// A backlog disk that is full: segments open, but nothing can be appended.
class FullDisk final : public AppendTarget {
  public:
    bool Append(std::string_view) override { return false; }
};

constexpr const char* kProtocol = "LOGS/E3/E3_261213_080000.XLS";

ProtocolLineCopy Line(std::uint64_t n, const std::string& file = kProtocol) {
    return {std::stoi(file.substr(6)), file, n, "  " + std::to_string(n) + "\t71.5\t'; DROP TABLE x;--"};
}

class QueueTest : public ::testing::Test {
  protected:
    ProtocolLineQueueOptions Options() {
        ProtocolLineQueueOptions options;
        options.backlog = dir.Path() / "SQLDatabase" / "backlog";
        options.batchLines = 7;
        options.firstRetry = 1ms;
        options.longestRetry = 4ms;
        return options;
    }
    std::size_t BacklogLines() {
        std::size_t lines = 0;
        for (const auto& segment : ListBacklogSegments(Options().backlog))
            lines += DecodeBacklogRecords(test::ReadFileBytes(segment.path)).size();
        return lines;
    }
    // Every line 1..count stored exactly once with its text.
    void ExpectStoredOnce(std::uint64_t count) {
        const auto stored = store.Stored();
        ASSERT_EQ(stored.size(), count);
        for (std::uint64_t n = 1; n <= count; ++n) {
            EXPECT_EQ(stored.at({Line(n).file, n}), 1) << "line " << n;
            EXPECT_EQ(store.Text(Line(n).file, n), Line(n).text);
        }
    }
    std::size_t MessagesAbout(std::string_view word) {
        std::size_t n = 0;
        for (const auto& m : op.Messages())
            n += m.text.find(word) != std::string::npos;
        return n;
    }

    test::TempDir dir;
    FakeStore store;
    test::RecordingOperator op;
};

TEST_F(QueueTest, RefusedBatchesAreSentAgainAndEveryLineStoredOnce) {
    store.Refuse(3);
    {
        ProtocolLineQueue queue(store, op, Options());
        for (std::uint64_t n = 1; n <= 40; ++n)
            queue.Push(Line(n));
        ASSERT_TRUE(queue.WaitStored(10s));
        EXPECT_EQ(queue.Owed(), 0u);
    }
    ExpectStoredOnce(40);
    EXPECT_EQ(MessagesAbout("connection refused"), 1u);  // told once, not once per try
    EXPECT_TRUE(ListBacklogSegments(Options().backlog).empty());
}

TEST_F(QueueTest, PushGoesOnWhileTheStoreHangs) {
    store.Hold(true);
    ProtocolLineQueue queue(store, op, Options());
    queue.Push(Line(1));
    ASSERT_TRUE(store.WaitInside());
    for (std::uint64_t n = 2; n <= 300; ++n)
        queue.Push(Line(n));
    EXPECT_EQ(queue.Owed(), 300u);
    EXPECT_FALSE(queue.WaitStored(20ms));
    store.Hold(false);
    ASSERT_TRUE(queue.WaitStored(10s));
    ExpectStoredOnce(300);
}

TEST_F(QueueTest, ARestartSendsWhatTheBacklogHeld) {
    store.Refuse(FakeStore::kAlways);
    {
        ProtocolLineQueue queue(store, op, Options());
        for (std::uint64_t n = 1; n <= 12; ++n)
            queue.Push(Line(n));
        EXPECT_FALSE(queue.WaitStored(30ms));
    }
    ASSERT_EQ(BacklogLines(), 12u);
    // A crash in the middle of a record leaves a torn tail; it is passed over.
    const auto segments = ListBacklogSegments(Options().backlog);
    const std::string last = test::ReadFileBytes(segments.back().path);
    test::WriteFileBytes(segments.back().path, last + EncodeBacklogRecord(Line(13)).substr(0, 9));

    store.Refuse(0);
    store.Hold(true);  // so that what the backlog held can be counted before it is sent
    ProtocolLineQueue queue(store, op, Options());
    EXPECT_EQ(queue.Owed(), 12u);
    store.Hold(false);
    ASSERT_TRUE(queue.WaitStored(10s));
    ExpectStoredOnce(12);
    EXPECT_TRUE(ListBacklogSegments(Options().backlog).empty());
}

TEST_F(QueueTest, AFullBacklogDiskIsToldOnceAndTheLinesStayInMemory) {
    auto options = Options();
    options.openSegment = [](const fs::path&) { return std::make_unique<FullDisk>(); };
    store.Refuse(4);
    ProtocolLineQueue queue(store, op, options);
    for (std::uint64_t n = 1; n <= 30; ++n)
        queue.Push(Line(n));
    ASSERT_TRUE(queue.WaitStored(10s));
    ExpectStoredOnce(30);
    EXPECT_EQ(MessagesAbout("Festplatte"), 1u);
}

// The queue with the protocol files of its data root to compare with the store.
class QueueCheckTest : public QueueTest {
  protected:
    ProtocolLineQueueOptions CheckOptions(const std::string& database = "sqlite:/db") {
        auto options = Options();
        options.check =
            ProtocolCopyCheckOptions{dir.Path(), dir.Path() / "SQLDatabase" / "copied-until", database};
        return options;
    }
    // Appends lines from..to of file as the recorder writes them; the last one without its line
    // end when cut.
    void Append(const std::string& file, std::uint64_t from, std::uint64_t to, bool cut = false) {
        fs::create_directories((dir.Path() / file).parent_path());
        std::string bytes;
        for (std::uint64_t n = from; n <= to; ++n)
            bytes += Line(n, file).text + (cut && n == to ? "" : "\r\n");
        std::ofstream(dir.Path() / file, std::ios::binary | std::ios::app) << bytes;
    }
    void Age(const std::string& file, std::chrono::hours age) {
        fs::last_write_time(dir.Path() / file, fs::file_time_type::clock::now() - age);
    }
    // How often each line of file was sent, in line order.
    std::vector<int> Sends(const std::string& file) {
        std::vector<int> sends;
        for (const auto& [key, count] : store.Stored()) {
            if (key.first == file) {
                sends.resize(std::max<std::size_t>(sends.size(), key.second), 0);
                sends[key.second - 1] = count;
                EXPECT_EQ(store.Text(file, key.second), Line(key.second, file).text);
            }
        }
        return sends;
    }
    // A queue that runs until everything is stored and the files are compared, then ends.
    void RunQueue(const ProtocolLineQueueOptions& options) {
        ProtocolLineQueue queue(store, op, options);
        EXPECT_TRUE(queue.WaitStored(10s));
    }
    bool Asked(const std::string& file) {
        const auto asked = store.Asked();
        return std::find(asked.begin(), asked.end(), file) != asked.end();
    }
    static std::vector<int> once(std::size_t n) { return std::vector<int>(n, 1); }
};

constexpr const char* kOther = "LOGS/E5/E5_261213_090000.XLS";
constexpr const char* kOld = "LOGS/E7/E7_261013_090000.XLS";

TEST_F(QueueCheckTest, AtTheStartTheFilesFillInWhatTheStoreMisses) {
    // Lines that were in memory when the program was killed: in the files, not in the store.
    Append(kProtocol, 1, 5);
    std::string error;
    ASSERT_TRUE(store.Store({Line(1), Line(2), Line(3)}, error));
    Append(kOther, 1, 5, /*cut=*/true);  // its last line is still being written
    Append(kOld, 1, 3);
    Age(kOld, std::chrono::hours(24 * 40));

    RunQueue(CheckOptions());
    EXPECT_EQ(Sends(kProtocol), once(5)) << "only what the store missed is sent";
    EXPECT_EQ(Sends(kOther), once(4));
    // A file long unchanged is not even read: a plant with years of protocols costs no more.
    EXPECT_EQ(Sends(kOld), std::vector<int>{});
    EXPECT_FALSE(Asked(kOld));
    EXPECT_TRUE(fs::exists(dir.Path() / "SQLDatabase" / "copied-until"));
}

TEST_F(QueueCheckTest, AfterAnOutageLinesThatNeverReachedTheQueueAreTakenFromTheFile) {
    Append(kProtocol, 1, 2);
    ProtocolLineQueue queue(store, op, CheckOptions());
    ASSERT_TRUE(queue.WaitStored(10s));
    ASSERT_EQ(Sends(kProtocol), once(2));

    // Lines 3..5 reach the file but not the queue; the store then fails once.
    Append(kProtocol, 3, 6);
    store.Refuse(1);
    queue.Push(Line(6));
    ASSERT_TRUE(queue.WaitStored(10s));
    const std::vector<int> sends = Sends(kProtocol);
    ASSERT_EQ(sends.size(), 6u);
    EXPECT_EQ(std::count(sends.begin(), sends.end(), 0), 0) << "every line of the file is stored";
    EXPECT_EQ(MessagesAbout("connection refused"), 1u);
}

TEST_F(QueueCheckTest, AFileChangedAfterItsLastCopyIsCompletedAtTheNextStart) {
    Append(kProtocol, 1, 3);
    Append(kOld, 1, 2);
    Age(kOld, std::chrono::hours(24 * 3));  // within the first start's week
    RunQueue(CheckOptions());
    ASSERT_EQ(Sends(kProtocol), once(3));
    ASSERT_EQ(Sends(kOld), once(2));

    // Written while the copy was off; the other file changes too, but with a time long before
    // the last complete copy (a file restored with its old time is for a rebuild).
    Append(kProtocol, 4, 5);
    Append(kOld, 3, 3);
    Age(kOld, std::chrono::hours(24 * 3));
    RunQueue(CheckOptions());
    EXPECT_EQ(Sends(kProtocol), once(5)) << "the new lines, and nothing twice";
    EXPECT_EQ(Sends(kOld), once(2));

    // The marker belongs to the database it was written for: another one is compared afresh.
    RunQueue(CheckOptions("sqlite:/other"));
    EXPECT_EQ(Sends(kOld), once(3));
}

TEST(ProtocolBacklog, RecordsComeBackAsWrittenAndATornTailIsDropped) {
    const std::vector<ProtocolLineCopy> lines = {
        {1, "LOGS/E1/E1_a.XLS", 1, ""},
        {24, "LOGS/E24/E24_b.XLS", 99, "L 1 2 3 4\nL 5 6 7 8"},
        {2, "LOGS/E2/\"quoted\".XLS", 7, std::string("\xe4\xf6\xfc\r\t'x'", 9)},
    };
    std::string bytes;
    for (const auto& line : lines)
        bytes += EncodeBacklogRecord(line);
    const auto back = DecodeBacklogRecords(bytes);
    ASSERT_EQ(back.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(back[i].installation, lines[i].installation);
        EXPECT_EQ(back[i].file, lines[i].file);
        EXPECT_EQ(back[i].line, lines[i].line);
        EXPECT_EQ(back[i].text, lines[i].text);
    }
    // Cut anywhere, the records before the cut are whole and none after it is made up.
    const std::size_t firstTwo = EncodeBacklogRecord(lines[0]).size() + EncodeBacklogRecord(lines[1]).size();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const auto part = DecodeBacklogRecords(std::string_view(bytes).substr(0, cut));
        const std::size_t whole = cut < EncodeBacklogRecord(lines[0]).size() ? 0 : cut < firstTwo ? 1 : 2;
        EXPECT_EQ(part.size(), whole) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace kalvent
