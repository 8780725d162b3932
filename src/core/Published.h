#pragma once

#include <mutex>

namespace kalvent {

// A value with one writer and any number of readers on other threads. Readers always get a
// whole, consistent copy; the lock is held only for the copy, so neither side waits long.
template <typename T>
class Published {
  public:
    void Store(const T& value) {
        std::lock_guard lock(mutex_);
        value_ = value;
    }
    T Load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

  private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace kalvent
