#include "platform/AppendFile.h"
#include "platform/NativeFile.h"

#include "platform/FileIo.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace kalvent {

AppendFile::AppendFile(AppendFile&& other) noexcept : cutPending_(std::exchange(other.cutPending_, -1)) {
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
        cutPending_ = std::exchange(other.cutPending_, -1);
    }
    return *this;
}

bool AppendFile::Append(std::string_view bytes) {
    return Write(bytes, true);
}

bool AppendFile::AppendUnsynced(std::string_view bytes) {
    return Write(bytes, false);
}

bool AppendFile::Sync() {
    if (!IsOpen())
        return false;
#ifdef _WIN32
    return ::FlushFileBuffers(static_cast<HANDLE>(handle_)) != 0;
#elif defined(__APPLE__)
    return ::fsync(fd_) == 0;
#else
    return ::fdatasync(fd_) == 0;
#endif
}

bool AppendFile::Write(std::string_view bytes, bool sync) {
    if (!IsOpen())
        return false;
    // A fragment that could not be cut off before stays in the way of every later record.
    if (cutPending_ >= 0 && !CutBack(cutPending_))
        return false;
#ifdef _WIN32
    HANDLE h = static_cast<HANDLE>(handle_);
    LARGE_INTEGER before;
    if (!::GetFileSizeEx(h, &before) || !::SetFilePointerEx(h, before, nullptr, FILE_BEGIN))
        return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && (!sync || ::FlushFileBuffers(h));
    if (!ok)
        CutBack(before.QuadPart);
    return ok;
#else
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return false;
    const std::int64_t before = st.st_size;
    bool ok = WriteAllToDescriptor(fd_, bytes.data(), bytes.size());
    ok = ok && (!sync || Sync());
    // After a failed sync the kernel may have dropped the pages it could not write while the
    // size still counts them; cutting back and writing the record again is the only safe way.
    if (!ok)
        CutBack(before);
    return ok;
#endif
}

#ifdef _WIN32

bool AppendFile::Open(const std::filesystem::path& path) {
    Close();
    // Readers (protocol page, printing, kalventctl) open the file while it grows. Write access
    // (not only append) so that a failed write can be cut off again.
    // A link at the name is opened as itself and refused, never written through.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    if (::GetFileType(h) != FILE_TYPE_DISK || IsReparsePoint(h)) {
        ::CloseHandle(h);
        return false;
    }
    handle_ = h;
    return true;
}

bool AppendFile::IsOpen() const {
    return handle_ != nullptr;
}

bool AppendFile::CutBack(std::int64_t size) {
    HANDLE h = static_cast<HANDLE>(handle_);
    LARGE_INTEGER at;
    at.QuadPart = size;
    const bool ok = ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
    if (ok)
        ::FlushFileBuffers(h);
    cutPending_ = ok ? -1 : size;
    return ok;
}

void AppendFile::Close() {
    if (handle_)
        ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    cutPending_ = -1;
}

#else

bool AppendFile::Open(const std::filesystem::path& path) {
    Close();
    // The recorder runs in the supervisor's beat: a FIFO at the name must not stall it, and only
    // regular files are protocols. A symbolic link put in place of a protocol, seal or journal
    // would carry the record into a file of someone else's choosing: refused, not followed.
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0644);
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

bool AppendFile::CutBack(std::int64_t size) {
    int r;
    do {
        r = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
#if defined(__APPLE__)
        ::fsync(fd_);
#else
        ::fdatasync(fd_);
#endif
    }
    cutPending_ = r == 0 ? -1 : size;
    return r == 0;
}

void AppendFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    cutPending_ = -1;
}

#endif

std::unique_ptr<AppendTarget> OpenAppendFile(const std::filesystem::path& path) {
    auto file = std::make_unique<AppendFile>();
    if (!file->Open(path))
        return nullptr;
    return file;
}

}  // namespace kalvent
