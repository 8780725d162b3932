#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/Operator.h"
#include "platform/AppendFile.h"
#include "protocols/ProtocolCopyCheck.h"
#include "protocols/ProtocolLineStore.h"

namespace kalvent {

struct ProtocolLineQueueOptions {
    // The backlog folder (<data root>/SQLDatabase/backlog); created when needed.
    std::filesystem::path backlog;
    // Opens backlog segments; tests put one in that fails like a full disk.
    AppendOpener openSegment = OpenAppendFile;
    std::size_t batchLines = 500;
    // After a failed store the next try waits first, doubling up to the longest wait.
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{60000};
    // The protocol files, compared with the store at the start and after every outage so that
    // what the store misses of them is sent (see ProtocolCopyCheck); none: the queue carries
    // only what is pushed.
    std::optional<ProtocolCopyCheckOptions> check;
    // Called on the queue's thread after a check that found lines missing in the store.
    std::function<void(const ProtocolCopyCheckResult&)> repaired;
    // Called on the queue's thread as its last act: a store whose connection belongs to the
    // thread that opened it closes it there.
    std::function<void()> threadEnd;
};

// Carries protocol line copies from the recorder to the protocol database.
//
// Push() only hands the line over under a short lock: the recorder and the link never wait for
// the disk or the database. A thread of its own first appends the lines to the backlog on disk
// (synced), then sends them to the store in batches; a store that fails is tried again later, and
// a slow one only delays this thread. Lines leave the books only once stored, so nothing is lost;
// the store is idempotent on (file, line), so a batch sent twice doubles nothing. A backlog that
// cannot be written (full disk) is told to the operator once, and its lines stay in memory until
// stored. A restart sends what the backlog still holds. The protocol files stay the source: with
// a check, what never reached the backlog (lines in memory at a kill) is taken from them.
class ProtocolLineQueue {
  public:
    ProtocolLineQueue(ProtocolLineStore& store, Operator& op, ProtocolLineQueueOptions options);
    // Writes what was pushed to the backlog, tries to send it once more (unless the store just
    // failed), and stops the thread. What is left goes out after the next start.
    ~ProtocolLineQueue();
    ProtocolLineQueue(const ProtocolLineQueue&) = delete;
    ProtocolLineQueue& operator=(const ProtocolLineQueue&) = delete;

    // Thread-safe; never waits for the disk or the store.
    void Push(ProtocolLineCopy line);

    // Lines pushed (or found in the backlog) and not yet stored.
    std::size_t Owed() const;
    // Waits until every line is stored and the files are compared (when the queue compares them),
    // or the time has passed; true when none is owed.
    bool WaitStored(std::chrono::milliseconds timeout) const;

  private:
    struct Entry {
        ProtocolLineCopy line;
        std::uint64_t segment = 0;  // 0: held in memory only
    };
    struct Segment {
        std::filesystem::path path;
        std::size_t owed = 0;     // lines not yet stored
        std::size_t written = 0;  // lines appended
    };

    void Run();
    void LoadBacklog();
    void WriteBacklog(std::vector<ProtocolLineCopy> lines);
    // One batch to the store; false when it failed.
    bool SendBatch();
    // The files compared with the store; false when the store failed.
    bool Check();
    // Tells the operator once per outage.
    void StoreFailed(const std::string& error);
    void Settle(std::size_t count);
    void CloseSegment(std::uint64_t number);
    void Tell(bool& told, std::u16string_view text);

    ProtocolLineStore& store_;
    Operator& op_;
    ProtocolLineQueueOptions options_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<ProtocolLineCopy> inbox_;  // guarded by mutex_
    std::size_t owed_ = 0;                 // guarded by mutex_
    bool stop_ = false;                    // guarded by mutex_
    bool checkDue_ = false;                // guarded by mutex_: the files are to be compared

    // Owned by the thread (and by the constructor before it starts).
    std::deque<Entry> pending_;
    std::map<std::uint64_t, Segment> segments_;
    std::unique_ptr<AppendTarget> current_;
    std::uint64_t currentNumber_ = 0;
    std::uint64_t nextNumber_ = 1;
    bool toldDisk_ = false;
    bool toldStore_ = false;
    std::optional<ProtocolCopyCheck> check_;

    std::thread thread_;
};

}  // namespace kalvent
