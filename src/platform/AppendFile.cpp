#include "platform/AppendFile.h"

#include "platform/FileIo.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace kalvent {

AppendFile::AppendFile(AppendFile&& other) noexcept {
#ifdef _WIN32
    handle_ = std::exchange(other.handle_, nullptr);
#else
    fd_ = std::exchange(other.fd_, -1);
#endif
}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    if (this != &other) {
        Close();
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
    }
    return *this;
}

#ifdef _WIN32

bool AppendFile::Open(const std::filesystem::path& path) {
    Close();
    // Readers (protocol page, printing, kalventctl) open the file while it grows.
    HANDLE h = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    handle_ = h;
    return true;
}

bool AppendFile::IsOpen() const {
    return handle_ != nullptr;
}

bool AppendFile::Append(std::string_view bytes) {
    if (!handle_)
        return false;
    DWORD written = 0;
    return ::WriteFile(static_cast<HANDLE>(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) &&
           written == bytes.size() && ::FlushFileBuffers(static_cast<HANDLE>(handle_));
}

void AppendFile::Close() {
    if (handle_)
        ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

#else

bool AppendFile::Open(const std::filesystem::path& path) {
    Close();
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    fd_ = fd;
    // A new file's name must survive a power cut as well as its lines.
    int dir =
        ::open(path.has_parent_path() ? path.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool AppendFile::IsOpen() const {
    return fd_ >= 0;
}

bool AppendFile::Append(std::string_view bytes) {
    if (fd_ < 0)
        return false;
    if (!WriteAllToDescriptor(fd_, bytes.data(), bytes.size()))
        return false;
#if defined(__APPLE__)
    return ::fsync(fd_) == 0;
#else
    return ::fdatasync(fd_) == 0;
#endif
}

void AppendFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

#endif

}  // namespace kalvent
