/*
 * Runs a target's Sync() on a thread of its own: Request() raises a counter and wakes it, and
 * Drain() waits until the synced count has caught up.
 */
#include "platform/BackgroundSync.h"

#include <utility>

namespace kalvent {

BackgroundSync::BackgroundSync(AppendTarget& target) : target_(target) {}

BackgroundSync::~BackgroundSync() {
    Drain();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundSync::Request() {
    {
        std::lock_guard lock(mutex_);
        ++requested_;
        // Started with the first request: a target that is never written costs no thread.
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

bool BackgroundSync::Drain() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return synced_ == requested_ || !thread_.joinable(); });
    return !std::exchange(failed_, false);
}

void BackgroundSync::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || synced_ != requested_; });
        if (synced_ == requested_)
            return;  // stopping, nothing left
        // Taken before unlocking, as the sync answers only for earlier requests: with 3 requested
        // and 2 more arriving meanwhile, synced_ becomes 3 and the loop syncs again.
        const std::uint64_t upTo = requested_;
        lock.unlock();
        const bool ok = target_.Sync();
        lock.lock();
        // Advances after a failed sync too, so that Drain() is released; failed_ holds the failure
        // until Drain() collects it.
        synced_ = upTo;
        failed_ = failed_ || !ok;
        done_.notify_all();
    }
}

}  // namespace kalvent
