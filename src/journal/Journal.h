#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "journal/JournalEvent.h"
#include "journal/JournalTime.h"
#include "journal/KeyedHash.h"
#include "platform/AppendFile.h"

namespace kalvent {

// The event journal: one JSON Lines file a month (<folder>/<YYYY-MM>.jsonl), each record linked
// to the one before by a keyed hash. Record() only stamps the time and queues the event, so the
// link, the recorder and the user-interface thread never wait for the disk; a thread of the
// journal's own appends and syncs each record whole.
//
// A record that cannot be written (no key, full disk, a file in the way) stays queued and is
// tried again every retry interval; the fault handler hears of it once, and again only after a
// success, which the restored handler hears of. The queue holds at most maxQueued records;
// further events are counted and a record "records lost" with the count follows once writing
// works again. A file found broken or cut short when the journal opens it gets a "chain break"
// record naming the first bad record, and a new chain segment starts there: recording never stops
// for it. The break is chained to the record before it like any other, so it vouches for what it
// follows.
class Journal {
  public:
    using FaultHandler = std::function<void(const std::filesystem::path&)>;
    using Now = std::function<std::chrono::system_clock::time_point()>;

    struct Options {
        std::size_t maxQueued = 10000;
        std::chrono::milliseconds retry{1000};
        FaultHandler onFault;
        FaultHandler onRestored;  // the file written to again after a fault
        AppendOpener open = OpenAppendFile;
        Now now = [] { return std::chrono::system_clock::now(); };
    };

    Journal(std::filesystem::path folder, std::filesystem::path keyFile, Options options);
    // Writes what is queued (one try for records that fail) and stops the thread.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Safe from any thread; never blocks on the disk.
    void Record(JournalEvent event);
    // Waits until every record queued so far is written; false when the wait ran out (a fault).
    bool Flush(std::chrono::milliseconds timeout);

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    struct Queued {
        JournalEvent event;
        std::chrono::system_clock::time_point when;
    };

    void Run();
    // Writes one record; false when it has to wait for a retry.
    bool Write(const Queued& q);
    bool OpenMonth(const std::string& month);
    bool Append(const std::string& text);
    void Fault(const std::filesystem::path& path);

    const std::filesystem::path folder_;
    const std::filesystem::path keyFile_;
    Options options_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Queued> queue_;
    std::size_t lost_ = 0;
    bool busy_ = false;
    bool stop_ = false;

    // Writer thread only.
    HashKey key_{};
    bool haveKey_ = false;
    std::string month_;
    std::unique_ptr<AppendTarget> file_;
    ChainHash tip_{};
    std::string pendingBreak_;  // the chain break record text still to write, if any
    bool told_ = false;

    std::thread thread_;
};

// The file a month's records go to.
std::filesystem::path JournalFile(const std::filesystem::path& folder, const std::string& month);

}  // namespace kalvent
