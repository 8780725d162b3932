#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <cwctype>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kalvent {

namespace {

bool MakeRoot(const std::filesystem::path& dataRoot, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataRoot, ec);
    if (ec && !std::filesystem::is_directory(dataRoot)) {
        error = "cannot create the data root " + dataRoot.string() + ": " + ec.message();
        return false;
    }
    return true;
}

#ifdef _WIN32
// The mutex name: the canonical path folded to lower case (Windows paths ignore case), hashed.
std::wstring MutexName(const std::filesystem::path& dataRoot) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(dataRoot, ec), ec);
    std::wstring text = p.lexically_normal().native();
    while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/'))
        text.pop_back();
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the UTF-16 units
    for (wchar_t c : text) {
        c = static_cast<wchar_t>(std::towlower(c == L'/' ? L'\\' : c));
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t digits[17];
    for (int i = 15; i >= 0; --i) {
        digits[i] = L"0123456789abcdef"[hash & 15];
        hash >>= 4;
    }
    digits[16] = 0;
    // Global: a start from another user session (or a service) on the same root is refused too.
    return std::wstring(L"Global\\Kalvent2-") + digits;
}
#endif

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dataRoot,
                                                    std::string& error) {
    error.clear();
    if (!MakeRoot(dataRoot, error))
        return nullptr;
    std::unique_ptr<InstanceLock> lock(new InstanceLock);
#ifdef _WIN32
    HANDLE h = ::CreateMutexW(nullptr, TRUE, MutexName(dataRoot).c_str());
    if (h == nullptr) {
        // Access denied: the mutex exists and belongs to a program of another user.
        if (::GetLastError() != ERROR_ACCESS_DENIED)
            error = "cannot create the lock of " + dataRoot.string();
        return nullptr;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(h);
        return nullptr;
    }
    lock->handle_ = h;
#else
    int fd = ::open(dataRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data root " + dataRoot.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK)
            error = "cannot lock the data root " + dataRoot.string() + ": " + std::strerror(err);
        return nullptr;
    }
    lock->fd_ = fd;
#endif
    return lock;
}

InstanceLock::~InstanceLock() {
#ifdef _WIN32
    if (handle_) {
        ::ReleaseMutex(handle_);
        ::CloseHandle(handle_);
    }
#else
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

}  // namespace kalvent
