/*
 * Moves protocol lines from the caller's thread through an on-disk backlog to the database store.
 * Push fills inbox_ under the mutex; the worker in Run swaps it out, appends the lines to a
 * segment file, queues them in pending_ and sends them in batches from the front. Each pending
 * entry remembers its segment, and a segment file is deleted when its last line is stored. After a
 * failed store, sending pauses for a growing time while new lines still reach the disk. Only
 * inbox_, owed_, stop_ and checkDue_ are shared between threads.
 */
#include "protocols/ProtocolLineQueue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/TextCodec.h"
#include "protocols/ProtocolBacklog.h"

namespace kalvent {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A segment takes this many lines before the next one starts, so that a long outage leaves files
// that can be removed one by one as the database catches up.
constexpr std::size_t kSegmentLines = 5000;

constexpr std::u16string_view kCaption = u"Protokolldatenbank";

// Binary mode keeps the record bytes exactly as appended; text mode could change line ends on
// Windows.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

ProtocolLineQueue::ProtocolLineQueue(ProtocolLineStore& store, Operator& op, ProtocolLineQueueOptions options)
    : store_(store), op_(op), options_(std::move(options)) {
    // A batch size of 0 would store nothing successfully forever, and the final loop in Run would
    // never end.
    options_.batchLines = std::max<std::size_t>(options_.batchLines, 1);
    if (options_.check)
        check_.emplace(*options_.check);
    // Set before the thread exists, so that an early WaitStored cannot report success ahead of the
    // first check.
    checkDue_ = check_.has_value();
    LoadBacklog();
    owed_ = pending_.size();
    // Started last, because from here on the backlog state belongs to the worker and is touched
    // without a lock.
    thread_ = std::thread([this] {
        Run();
        if (options_.threadEnd)
            options_.threadEnd();
    });
}

ProtocolLineQueue::~ProtocolLineQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ProtocolLineQueue::Push(ProtocolLineCopy line) {
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(line));
        ++owed_;
    }
    // WaitStored callers sleep on the same condition variable; waking just one sleeper could miss
    // the worker.
    changed_.notify_all();
}

std::size_t ProtocolLineQueue::Owed() const {
    std::lock_guard lock(mutex_);
    return owed_;
}

bool ProtocolLineQueue::WaitStored(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return owed_ == 0 && !checkDue_; });
}

void ProtocolLineQueue::LoadBacklog() {
    for (const BacklogSegmentFile& file : ListBacklogSegments(options_.backlog)) {
        // The last file listed decides the next number, so this relies on ascending order. Loaded
        // segments are never appended to; new lines open a segment of their own.
        nextNumber_ = file.number + 1;
        auto lines = DecodeBacklogRecords(ReadAll(file.path));
        if (lines.empty()) {
            std::error_code ec;
            fs::remove(file.path, ec);
            continue;
        }
        segments_[file.number] = {file.path, lines.size(), lines.size()};
        for (auto& line : lines)
            pending_.push_back({std::move(line), file.number});
    }
}

void ProtocolLineQueue::Run() {
    Clock::time_point retryAt{};
    auto wait = options_.firstRetry;
    // The files are compared with the store first, and again after every failed store: lines
    // that the last run (or this one) may have lost on their way are in the files.
    bool checkDue = check_.has_value();
    // The worker reads its own checkDue without locking; the member is the copy that WaitStored
    // sees, hence the lock and the wake-up.
    auto setCheckDue = [this, &checkDue](bool due) {
        checkDue = due;
        {
            std::lock_guard lock(mutex_);
            checkDue_ = due;
        }
        changed_.notify_all();
    };
    for (;;) {
        std::vector<ProtocolLineCopy> arrived;
        bool stopping = false;
        // Every line pushed before this time is taken with the inbox below.
        fs::file_time_type takenUntil;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [&] {
                return stop_ || !inbox_.empty() ||
                       ((!pending_.empty() || checkDue) && Clock::now() >= retryAt);
            };
            // With nothing to send or check, only a push or stop matters, so there is no timeout.
            // Otherwise the thread sleeps until retryAt, which is long past when no store has
            // failed, but a push still wakes it to write the backlog.
            if (pending_.empty() && !checkDue)
                changed_.wait(lock, ready);
            else
                changed_.wait_until(lock, retryAt, ready);
            // Read while the mutex is held, so no line can be pushed between this time and the
            // swap.
            takenUntil = fs::file_time_type::clock::now();
            arrived.swap(inbox_);
            stopping = stop_;
        }
        // Comes before the stop test, so that the last lines pushed still reach the disk at
        // shutdown.
        if (!arrived.empty())
            WriteBacklog(std::move(arrived));
        if (stopping) {
            // One last go unless the store has just failed: an orderly end should not wait out a
            // database that is down; the backlog keeps the rest for the next start.
            if (Clock::now() >= retryAt)
                while (!pending_.empty() && SendBatch()) {
                }
            return;
        }
        // One batch a round, so that lines pushed meanwhile reach the backlog between batches.
        if ((!pending_.empty() || checkDue) && Clock::now() >= retryAt) {
            if (checkDue ? Check() : SendBatch()) {
                if (checkDue)
                    setCheckDue(false);
                wait = options_.firstRetry;
                retryAt = {};
            } else {
                // A failed batch makes the check due again, and it then runs before any further
                // batch. With the default options the waits are 1, 2, 4, 8, 16 and 32 seconds,
                // then 60 each time.
                setCheckDue(check_.has_value());
                retryAt = Clock::now() + wait;
                wait = std::min(wait * 2, options_.longestRetry);
            }
        }
        if (check_ && !checkDue && pending_.empty())
            check_->StoredUntil(takenUntil);
    }
}

bool ProtocolLineQueue::Check() {
    ProtocolCopyCheckResult result;
    std::string error;
    if (!check_->Run(store_, options_.batchLines, result, error)) {
        StoreFailed(error);
        return false;
    }
    toldStore_ = false;
    if (result.repaired != 0 && options_.repaired)
        options_.repaired(result);
    return true;
}

void ProtocolLineQueue::WriteBacklog(std::vector<ProtocolLineCopy> lines) {
    // Tested before appending, so a segment may exceed the limit: one with 4999 lines still takes
    // 300 more. Only the file is closed here; its entry stays until its lines are stored.
    if (current_ && segments_[currentNumber_].written >= kSegmentLines) {
        current_.reset();
        currentNumber_ = 0;
    }
    if (!current_) {
        const fs::path path = BacklogSegmentPath(options_.backlog, nextNumber_);
        std::error_code ec;
        fs::create_directories(options_.backlog, ec);
        current_ = options_.openSegment(path);
        if (current_) {
            currentNumber_ = nextNumber_++;
            segments_[currentNumber_] = {path, 0, 0};
        }
    }
    std::string bytes;
    for (const auto& line : lines)
        bytes += EncodeBacklogRecord(line);
    std::uint64_t segment = 0;
    // All arrived lines go out in one append and share its outcome: either they belong to this
    // segment, or they get segment 0 and live in memory only.
    if (current_ && current_->Append(bytes)) {
        segment = currentNumber_;
        segments_[segment].owed += lines.size();
        segments_[segment].written += lines.size();
        toldDisk_ = false;
    } else {
        // An empty segment has no line whose storing would later delete it, so it is removed at
        // once. One that still owes lines stays and is tried again with the next lines.
        if (current_ && segments_[currentNumber_].owed == 0)
            CloseSegment(currentNumber_);
        Tell(toldDisk_,
             u"Die Protokollzeilen für die Datenbank können nicht auf der Festplatte zwischengespeichert "
             u"werden (Festplatte voll?). Sie bleiben im Speicher, bis die Datenbank sie übernommen hat.");
    }
    for (auto& line : lines)
        pending_.push_back({std::move(line), segment});
}

bool ProtocolLineQueue::SendBatch() {
    const std::size_t count = std::min(pending_.size(), options_.batchLines);
    std::vector<ProtocolLineCopy> batch;
    batch.reserve(count);
    // Copied rather than moved, since pending_ must still hold the lines if the store fails.
    for (std::size_t i = 0; i < count; ++i)
        batch.push_back(pending_[i].line);
    std::string error;
    if (!store_.Store(batch, error)) {
        StoreFailed(error);
        return false;
    }
    toldStore_ = false;
    Settle(count);
    return true;
}

void ProtocolLineQueue::StoreFailed(const std::string& error) {
    Tell(toldStore_, u"Die Protokolldatenbank nimmt keine Zeilen an (" + FromUtf8(error) +
                         u"). Die Zeilen werden gesammelt und später gesendet.");
}

void ProtocolLineQueue::Settle(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t segment = pending_.front().segment;
        pending_.pop_front();
        // The file is not shortened as lines are stored. If 500 of 700 are stored and the program
        // is killed, the next start sends all 700 again, which the idempotent store absorbs.
        if (segment != 0 && --segments_[segment].owed == 0)
            CloseSegment(segment);
    }
    {
        std::lock_guard lock(mutex_);
        // Lowered after the segments are closed, so a WaitStored caller does not wake before the
        // finished files have been dealt with.
        owed_ -= count;
    }
    changed_.notify_all();
}

void ProtocolLineQueue::CloseSegment(std::uint64_t number) {
    if (number == currentNumber_) {
        // The file is closed before its removal, as Windows may refuse to delete an open one.
        // Clearing the number makes the next WriteBacklog open a new segment.
        current_.reset();
        currentNumber_ = 0;
    }
    std::error_code ec;
    fs::remove(segments_[number].path, ec);
    segments_.erase(number);
}

void ProtocolLineQueue::Tell(bool& told, std::u16string_view text) {
    // The flag stays set until a later success clears it, so repeated failures show a single
    // message.
    if (told)
        return;
    told = true;
    op_.ShowMessage(kCaption, text, MessageIcon::Warning);
}

}  // namespace kalvent
