#include "core/LoginDelay.h"

#include <algorithm>

namespace kalvent {

namespace {

// Past this many doublings the longest wait holds anyway; the count may go on without overflow.
constexpr int kDoublingsBeyondTheCap = 30;

}  // namespace

long long LoginDelay::DelayAfter(int failures) {
    if (failures <= 0)
        return 0;
    const int doublings = std::min(failures - 1, kDoublingsBeyondTheCap);
    return std::min(kFirstDelayMillis << doublings, kLongestDelayMillis);
}

long long LoginDelay::WaitMillis(long long nowMillis) const {
    return std::max(0LL, nextTry_ - nowMillis);
}

void LoginDelay::Failed(long long nowMillis) {
    if (failures_ < kDoublingsBeyondTheCap + 1)
        ++failures_;
    nextTry_ = nowMillis + DelayAfter(failures_);
}

void LoginDelay::Succeeded() {
    failures_ = 0;
    nextTry_ = 0;
}

void LoginDelay::Restore(int failures, long long nowMillis) {
    failures_ = std::clamp(failures, 0, kDoublingsBeyondTheCap + 1);
    nextTry_ = failures_ > 0 ? nowMillis + DelayAfter(failures_) : 0;
}

}  // namespace kalvent
