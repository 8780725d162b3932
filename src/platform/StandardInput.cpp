/*
 * Waits once for input, at most timeoutMs, and then makes one successful read at most, so the
 * calling loop regains control between calls. Windows needs a separate way of waiting for each
 * kind of handle, while POSIX polls the descriptor.
 */
#include "platform/StandardInput.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>
#else
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kalvent {

#ifdef _WIN32

long ReadStandardInput(char* buffer, std::size_t size, int timeoutMs) {
    HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    if (in == nullptr || in == INVALID_HANDLE_VALUE)
        return -1;
    // A handle that is neither a pipe nor a character device, such as a redirected file, is read
    // without waiting.
    const DWORD type = ::GetFileType(in);
    if (type == FILE_TYPE_PIPE) {
        // A pipe cannot be waited on; peeking tells whether a read would block.
        DWORD available = 0;
        if (!::PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr))
            return -1;  // the writer closed its end
        if (available == 0) {
            // The sleep keeps a polling caller from spinning: a time-out of 200 sleeps 50 ms, one
            // of 20 sleeps 20 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 50)));
            return 0;
        }
        size = std::min<std::size_t>(size, available);
    } else if (type == FILE_TYPE_CHAR) {
        if (::WaitForSingleObject(in, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
            return 0;
    }
    DWORD got = 0;
    if (!::ReadFile(in, buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20)), &got, nullptr) ||
        got == 0)
        return -1;
    return static_cast<long>(got);
}

#else

long ReadStandardInput(char* buffer, std::size_t size, int timeoutMs) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&fd, 1, timeoutMs);
    // A signal that interrupts the wait counts as nothing yet, not as the end.
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n > 0)
            return static_cast<long>(n);
        if (n < 0 && errno == EINTR)
            continue;
        // A closed writer also wakes poll; read then returns 0, which is reported as the end.
        return -1;
    }
}

#endif

}  // namespace kalvent
