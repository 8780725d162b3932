#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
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
// The folder's own name as the file system keeps it: spellings that differ in case, separators,
// "." and ".." or a trailing separator all lead to one folder and give one name.
std::wstring FolderIdentity(const std::filesystem::path& dataRoot) {
    HANDLE h = ::CreateFileW(dataRoot.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::wstring text;
    if (h != INVALID_HANDLE_VALUE) {
        text.resize(MAX_PATH);
        for (;;) {
            const DWORD n = ::GetFinalPathNameByHandleW(h, text.data(), static_cast<DWORD>(text.size()),
                                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (n == 0) {
                text.clear();
                break;
            }
            const bool fits = n < text.size();
            text.resize(n);
            if (fits)
                break;
        }
        ::CloseHandle(h);
    }
    if (text.empty()) {
        std::error_code ec;
        text = std::filesystem::absolute(dataRoot, ec).lexically_normal().native();
    }
    for (wchar_t& c : text)
        c = c == L'/' ? L'\\' : c;
    while (text.size() > 3 && text.back() == L'\\')
        text.pop_back();
    // Case folded the way the file system compares names (upper case, invariant of the locale),
    // so C:\Kdemo and c:\kdemo (or Kälte and KÄLTE) give one key.
    std::wstring folded(text.size(), L'\0');
    const int n =
        ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), static_cast<int>(text.size()),
                        folded.data(), static_cast<int>(folded.size()), nullptr, nullptr, 0);
    if (n > 0) {
        folded.resize(static_cast<std::size_t>(n));
        return folded;
    }
    return text;
}

// The mutex name: the folder's identity hashed.
std::wstring MutexName(const std::filesystem::path& dataRoot) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the UTF-16 units
    for (wchar_t c : FolderIdentity(dataRoot)) {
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
