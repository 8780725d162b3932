#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kalvent {

// Does slow work (reading files) on a thread of its own, so that a window never waits for it. One
// request is worked on at a time; a request made meanwhile waits in a single place, where a newer
// one replaces it, so a quick succession of requests costs one job and the newest. The work runs
// on that thread and must hand its result over to the receiver's own thread. The thread starts
// with the first request; the destructor waits for the job that runs and drops the one waiting.
template <typename Request>
class LatestRequestThread {
  public:
    using Work = std::function<void(Request&)>;

    explicit LatestRequestThread(Work work) : work_(std::move(work)) {}
    ~LatestRequestThread() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
            waiting_.reset();
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    LatestRequestThread(const LatestRequestThread&) = delete;
    LatestRequestThread& operator=(const LatestRequestThread&) = delete;

    void Post(Request request) {
        {
            const std::lock_guard lock(mutex_);
            waiting_ = std::move(request);
            if (!thread_.joinable())
                thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

  private:
    void Run() {
        for (;;) {
            std::optional<Request> request;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
                if (stop_)
                    return;
                request.swap(waiting_);
            }
            work_(*request);
        }
    }

    Work work_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> waiting_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace kalvent
