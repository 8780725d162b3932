#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kalvent {

// A thread of its own that works on the newest request it was given: one request runs at a time,
// and one made meanwhile waits in a single place, where a newer one replaces it. The work gets the
// request by value and must not touch what belongs to the caller's thread. The thread starts with
// the first request; the destructor drops a waiting request and waits for the running one.
template <typename Request>
class NewestRequestWorker {
  public:
    using Work = std::function<void(Request)>;

    explicit NewestRequestWorker(Work work) : work_(std::move(work)) {}
    ~NewestRequestWorker() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
            waiting_.reset();
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    NewestRequestWorker(const NewestRequestWorker&) = delete;
    NewestRequestWorker& operator=(const NewestRequestWorker&) = delete;

    void Post(Request request) {
        {
            const std::lock_guard lock(mutex_);
            waiting_ = std::move(request);
            if (!thread_.joinable())
                thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

    // For work made of many steps: true once a newer request waits or the worker is ending, so
    // that the rest of the running one can be left.
    bool Superseded() {
        const std::lock_guard lock(mutex_);
        return stop_ || waiting_.has_value();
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
            work_(std::move(*request));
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
