/*
 * Appends events to monthly files from one writer thread, so callers only touch a queue guarded by
 * mutex_. An event goes from Record() through Run() to Write(), which loads the key, opens the
 * right month and hands the text to Append() for sealing. The key, file, chain tip and fault flag
 * are used without the lock, because only the writer thread touches them until it is joined. A
 * failed record returns to the front of the queue, so the order is kept.
 */
#include "journal/Journal.h"

#include <sodium.h>

#include "journal/JournalChain.h"
#include "journal/KeyFile.h"
#include "platform/FileIo.h"

namespace kalvent {

namespace fs = std::filesystem;

fs::path JournalFile(const fs::path& folder, const std::string& month) {
    return folder / (month + ".jsonl");
}

Journal::Journal(fs::path folder, fs::path keyFile, Options options)
    : folder_(std::move(folder)), keyFile_(std::move(keyFile)), options_(std::move(options)) {
    // thread_ is the last member declared, so everything Run() uses is already built when it
    // starts.
    thread_ = std::thread([this] { Run(); });
}

Journal::~Journal() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sodium_memzero(key_.data(), key_.size());
}

void Journal::Record(JournalEvent event) {
    const auto when = options_.now();
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= options_.maxQueued) {
            ++lost_;
            return;
        }
        queue_.push_back({std::move(event), when});
    }
    wake_.notify_one();
}

bool Journal::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // busy_ is needed beside the empty queue: Run() takes a record out before writing it, so an
    // empty queue alone could mean a write is still under way.
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !busy_; });
}

void Journal::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) {
            idle_.notify_all();
            return;
        }
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Read before the lock is released: a stop that arrives during the write leaves this
        // false, so a failing record goes back and gets one more try. With it true, a failing
        // record is dropped and the loop moves on.
        const bool stopping = stop_;
        lock.unlock();
        bool written = Write(q);
        lock.lock();
        if (!written && !stopping) {
            // Back to the front, then wait for the retry (or the end, which gets one last try).
            queue_.push_front(std::move(q));
            busy_ = false;
            wake_.wait_for(lock, options_.retry, [this] { return stop_; });
            continue;
        }
        // The count moves into a record of its own at the front: 3 refused events give one note
        // with count 3, and events refused later start a new count.
        if (written && lost_ > 0) {
            JournalEvent note("records lost", 0, "");
            note.Set("count", static_cast<long long>(lost_));
            lost_ = 0;
            queue_.push_front({std::move(note), options_.now()});
        }
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

bool Journal::Write(const Queued& q) {
    const JournalTime time = FormatJournalTime(q.when);
    if (!haveKey_) {
        std::string error;
        haveKey_ = LoadOrCreateKey(keyFile_, key_, &error);
        if (!haveKey_) {
            Fault(keyFile_);
            return false;
        }
    }
    if ((!file_ || time.month != month_) && !OpenMonth(time.month))
        return false;
    // The break has to precede the next record, and it is cleared only once written, so a retry
    // starts with it again.
    if (!pendingBreak_.empty()) {
        if (!Append(pendingBreak_))
            return false;
        pendingBreak_.clear();
    }
    return Append(RecordText(q.event, time));
}

bool Journal::OpenMonth(const std::string& month) {
    // Dropped first, so that a failure below leaves no open file and the next Write() comes back
    // here.
    file_.reset();
    const fs::path path = JournalFile(folder_, month);
    MakeFolder(folder_.parent_path());
    MakeFolder(folder_);
    JournalCheck check;
    if (CheckJournalFile(key_, path, check) == ReadStatus::Unreadable) {
        Fault(path);
        return false;
    }
    auto file = options_.open(path);
    if (!file) {
        Fault(path);
        return false;
    }
    // A record cut short is closed with a line end, so that the next one starts on a line of its
    // own; the chain break names it.
    if (check.cut && !file->Append("\n")) {
        Fault(path);
        return false;
    }
    file_ = std::move(file);
    month_ = month;
    tip_ = check.tip;
    pendingBreak_.clear();
    if (check.segmentBad != 0) {
        // Linked to the last record like any other and signed with its own place: whoever removes
        // or adds records before it breaks the break itself.
        const JournalEvent note = ChainBreakEvent(check.segmentBad, check.segmentProblem, check.records + 1);
        pendingBreak_ = RecordText(note, FormatJournalTime(options_.now()));
    }
    return true;
}

bool Journal::Append(const std::string& text) {
    ChainHash hash;
    const std::string line = SealedRecord(key_, tip_, text, hash);
    if (!file_->Append(line)) {
        Fault(JournalFile(folder_, month_));
        return false;
    }
    // Moved on only after the append worked, so a retry links to the same previous record.
    tip_ = hash;
    if (told_ && options_.onRestored)
        options_.onRestored(JournalFile(folder_, month_));
    told_ = false;
    return true;
}

void Journal::Fault(const fs::path& path) {
    if (told_)
        return;
    told_ = true;
    if (options_.onFault)
        options_.onFault(path);
}

}  // namespace kalvent
