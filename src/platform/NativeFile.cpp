/*
 * Closes owned handles and supplies the platform checks used when files are opened. Close resets
 * the member to kNone, so a second Close, or the destructor after one, does nothing.
 */
#include "platform/NativeFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kalvent {

void NativeFile::Close() {
    if (native_ == kNone)
        return;
#ifdef _WIN32
    ::CloseHandle(static_cast<HANDLE>(native_));
#else
    ::close(native_);
#endif
    native_ = kNone;
}

#ifdef _WIN32
bool IsReparsePoint(NativeFile::Native handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    // A handle whose attributes cannot be read is reported as a reparse point too, so that callers
    // refuse it.
    return !::GetFileInformationByHandle(static_cast<HANDLE>(handle), &info) ||
           (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
#else
int OpenRegularFile(const std::filesystem::path& path, int flags, unsigned mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const int fileFlags = regular ? ::fcntl(fd, F_GETFL) : -1;
    if (!regular || fileFlags < 0 || ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        // Set after close, which may change errno itself; callers read errno to tell a missing
        // file from a refused one.
        errno = EINVAL;
        return -1;
    }
    return fd;
}
#endif

}  // namespace kalvent
