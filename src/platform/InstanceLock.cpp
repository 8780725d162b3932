#include "platform/InstanceLock.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kalvent {

namespace {

std::string RootKey(const std::filesystem::path& dataRoot) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(dataRoot, ec), ec);
    std::string text = p.lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char buf[17];
    static const char* digits = "0123456789abcdef";
    for (int i = 15; i >= 0; --i) {
        buf[i] = digits[hash & 15];
        hash >>= 4;
    }
    buf[16] = 0;
    return buf;
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dataRoot,
                                                    const char* program) {
    std::string name = std::string(program) + "-" + RootKey(dataRoot);
    std::unique_ptr<InstanceLock> lock(new InstanceLock);
#ifdef _WIN32
    std::wstring wname(name.begin(), name.end());
    HANDLE h = ::CreateMutexW(nullptr, TRUE, (L"Local\\" + wname).c_str());
    if (h == nullptr)
        return nullptr;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(h);
        return nullptr;
    }
    lock->handle_ = h;
#else
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path folder = runtime && *runtime ? runtime : std::filesystem::temp_directory_path();
    std::filesystem::path file = folder / (name + ".lock");
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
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
