#pragma once

// FIFOs exist on POSIX systems only.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

namespace kalvent::test {

// Runs a call that must not wait on the FIFO at fifo. Should it still run after a few seconds
// (an open for writing waiting for a reader), the FIFO's reading end is opened to release it:
// the test then fails instead of hanging. True when the call returned by itself.
template <typename Call>
bool ReturnsWithoutWaitingOn(const std::filesystem::path& fifo, Call call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    done.wait();
    if (reader >= 0)
        ::close(reader);
    return false;
}

inline bool MakeFifo(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}

}  // namespace kalvent::test

#endif  // !_WIN32
