#pragma once

// FIFOs exist on POSIX systems only.
#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

namespace kalvent::test {

// Runs op on another thread and tells whether it ended within a few seconds. An op that opened
// the FIFO at fifo the plain way waits there for a partner that never comes; after the deadline
// the FIFO is opened and closed from this side, which lets it go on (a reader then sees the end
// of the file, a writer a broken pipe), so that a failing test ends instead of hanging.
template <typename Op>
bool FinishesWithoutWaiting(Op op, const std::filesystem::path& fifo,
                            std::chrono::seconds deadline = std::chrono::seconds(5)) {
    ::signal(SIGPIPE, SIG_IGN);
    auto done = std::async(std::launch::async, op);
    if (done.wait_for(deadline) == std::future_status::ready)
        return true;
    const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    done.wait();
    return false;
}

}  // namespace kalvent::test

#endif  // !_WIN32
