#pragma once

// A file size limit per process exists on POSIX systems only.
#ifndef _WIN32

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace kalvent::test {

// A real "disk full" without a mount: lowers this process's file size limit (RLIMIT_FSIZE) for the
// life of the object, with SIGXFSZ ignored, so that a write across the limit stops short and the
// next one fails with EFBIG, as writes do when a disk fills up. Lift() is the space coming back.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::uint64_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        Set(bytes);
    }
    ~FileSizeLimit() {
        Lift();
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    void Set(std::uint64_t bytes) {
        rlimit r = old_;
        r.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    void Lift() { ::setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace kalvent::test

#endif  // !_WIN32
