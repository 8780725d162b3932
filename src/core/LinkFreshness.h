#pragma once

#include <atomic>

#include "core/Clock.h"
#include "core/Published.h"

namespace kalvent {

// How fresh an installation's values are. The channel serving the installation stamps every
// accepted answer (one atomic store, so the link pays nothing for it); the supervisor judges once a
// second whether the answers stopped and marks the values stale. Any thread may read.
//
// A stale mark names the answer it was judged against: an answer that arrives after it makes the
// values live again at once for every reader, without waiting for the supervisor's next second.
class LinkFreshness {
  public:
    static constexpr long long kNever = -1;

    struct View {
        bool stale = false;
        bool answered = false;  // an answer came before the values went stale
        LocalTime since;        // the last answer, or when watching began if none came
    };

    // Channel thread: an answer was accepted at this steady time.
    void Answered(long long steadyMs) {
        lastAnswer_.store(steadyMs, std::memory_order_relaxed);
        answers_.fetch_add(1, std::memory_order_release);
    }
    // Steady time of the last accepted answer (kNever before the first), and how many came.
    long long LastAnswer() const { return lastAnswer_.load(std::memory_order_relaxed); }
    unsigned long long Answers() const { return answers_.load(std::memory_order_acquire); }

    // Supervisor thread: stale as long as no answer follows the `judgedAnswers`-th.
    void MarkStale(unsigned long long judgedAnswers, bool answered, const LocalTime& since) {
        mark_.Store({true, answered, judgedAnswers, since});
    }
    void MarkLive() { mark_.Store({}); }

    View Load() const {
        const Mark m = mark_.Load();
        if (!m.stale || Answers() != m.judged)
            return {};
        return {true, m.answered, m.since};
    }

  private:
    struct Mark {
        bool stale = false;
        bool answered = false;
        unsigned long long judged = 0;
        LocalTime since;
    };
    std::atomic<long long> lastAnswer_{kNever};
    std::atomic<unsigned long long> answers_{0};
    Published<Mark> mark_;
};

}  // namespace kalvent
