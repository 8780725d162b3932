#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/AppendFile.h"

namespace kalvent {

// Syncs one append target on a thread of its own, so that a writer who keeps two files in step
// waits for the disk once per record, not twice. The writer appends with AppendUnsynced and then
// calls Request(); the thread syncs once for every request that came while it was busy. What was
// written survives the end of the process at once and a power cut once synced.
// Request() and Drain() belong to the writer's thread; the target must outlive this object.
class BackgroundSync {
  public:
    explicit BackgroundSync(AppendTarget& target);
    // Syncs what was requested and ends the thread.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    void Request();
    // Waits until every request so far is synced; false when a sync failed since the last Drain.
    bool Drain();

  private:
    void Run();

    AppendTarget& target_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t requested_ = 0;
    std::uint64_t synced_ = 0;
    bool failed_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace kalvent
