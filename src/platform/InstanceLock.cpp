/*
 * Makes sure the data root exists, opens the lock file in it, checks that file and takes the lock,
 * in that order. Acquire returns an InstanceLock only after every step has succeeded, and the
 * object then keeps the open handle or descriptor that carries the lock until its destructor
 * closes it. On POSIX the lock is a separate flock step after the open; on Windows the exclusive
 * open is itself the lock. Each early return after the open closes what was opened.
 */
#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/NativeFile.h"
#include "platform/SecretFile.h"
#include "platform/Utf8Path.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/OwnerOnlySecurity.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kalvent {

namespace {

#ifndef _WIN32
constexpr unsigned kOwnerOnly = 0600;
#endif

bool MakeRoot(const std::filesystem::path& dataRoot, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataRoot, ec);
    if (ec && !std::filesystem::is_directory(dataRoot)) {
        error = "cannot create the data root " + PathToUtf8(dataRoot) + ": " + ec.message();
        return false;
    }
    return true;
}

std::string Refused(const std::filesystem::path& file, const std::string& why) {
    return "the lock file " + PathToUtf8(file) + " " + why;
}

}  // namespace

std::filesystem::path InstanceLock::FileIn(const std::filesystem::path& dataRoot) {
    return dataRoot / "Kalvent2.lock";
}

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dataRoot,
                                                    std::string& error) {
    // A null result with an empty error means that the lock is held elsewhere, so text left over
    // from an earlier call must not remain.
    error.clear();
    if (!MakeRoot(dataRoot, error))
        return nullptr;
    const std::filesystem::path file = FileIn(dataRoot);
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<InstanceLock> lock(new InstanceLock);
#ifdef _WIN32
    OwnerOnlySecurity ownerOnly;
    if (!ownerOnly.Attributes()) {
        error = Refused(file, "cannot be made owner-only");
        return nullptr;
    }
    // No sharing: while this handle is open, every other open fails with a sharing violation.
    // A link at the name is opened as itself and refused.
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                             static_cast<SECURITY_ATTRIBUTES*>(ownerOnly.Attributes()), OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD why = ::GetLastError();
        // The lock is held by another open handle, so error stays empty.
        if (why == ERROR_SHARING_VIOLATION)
            return nullptr;
        error = why == ERROR_ACCESS_DENIED ? Refused(file, "belongs to another user; remove it")
                                           : Refused(file, "cannot be opened");
        return nullptr;
    }
    const std::string problem =
        ::GetFileType(h) == FILE_TYPE_DISK ? OwnerOnlyProblem(h) : "is not a regular file";
    if (!problem.empty()) {
        ::CloseHandle(h);
        error = Refused(file, problem);
        return nullptr;
    }
    lock->handle_ = h;
#else
    const int fd = OpenRegularFile(file, O_RDWR | O_CREAT | O_NOFOLLOW, kOwnerOnly);
    if (fd < 0) {
        // Saved at once, because the link check and the building of the message may overwrite
        // errno.
        const int why = errno;
        error = IsSymbolicLink(file) ? Refused(file, "is a symbolic link; remove it")
                                     : Refused(file, std::string("cannot be opened: ") + std::strerror(why));
        return nullptr;
    }
    if (const std::string problem = OwnerOnlyProblem(fd); !problem.empty()) {
        ::close(fd);
        error = Refused(file, problem);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail immediately with EWOULDBLOCK instead of waiting for its
    // holder. Only that case returns with error empty.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why != EWOULDBLOCK)
            error = "cannot lock " + PathToUtf8(file) + ": " + std::strerror(why);
        return nullptr;
    }
    lock->fd_ = fd;
#endif
    return lock;
}

// The lock file stays on disk. If it were deleted, one process could hold a lock on the removed
// file while another locked a new file of the same name.
InstanceLock::~InstanceLock() {
#ifdef _WIN32
    if (handle_)
        ::CloseHandle(handle_);
#else
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

}  // namespace kalvent
