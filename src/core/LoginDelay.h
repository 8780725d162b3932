#pragma once

namespace kalvent {

// Wrong codes slow the login down: after the n-th wrong code in a row the next code is taken only
// after 2^(n-1) seconds, never longer than kLongestDelayMillis. A good code clears the count.
// There is deliberately no lockout: the last user with level 3 gets in after the wait, whoever
// typed the wrong codes before.
class LoginDelay {
  public:
    static constexpr long long kFirstDelayMillis = 1000;
    static constexpr long long kLongestDelayMillis = 5 * 60 * 1000;

    // The wait that follows the given number of wrong codes in a row.
    static long long DelayAfter(int failures);

    // Milliseconds (of a steady clock) until the next code is taken; 0 when it is taken now.
    long long WaitMillis(long long nowMillis) const;
    int Failures() const { return failures_; }

    void Failed(long long nowMillis);
    void Succeeded();
    // The count as a restart finds it: the wait it calls for starts again now, so ending and
    // starting the program never shortens it.
    void Restore(int failures, long long nowMillis);

  private:
    int failures_ = 0;
    long long nextTry_ = 0;
};

}  // namespace kalvent
