/*
 * Opens regular files for reading and reads them through one small interface over two system APIs.
 * OpenRegular, ReadSome and SeekToStart exist once per platform with the same contract, and the
 * InputFile methods add only the handling of the owned handle. Open must succeed before Read or
 * Rewind can; on a closed file both return false without a system call.
 */
#include "platform/InputFile.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace kalvent {

namespace {

#ifdef _WIN32

ReadStatus OpenRegular(const std::filesystem::path& path, LinkPolicy links, NativeFile& out) {
    // A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, and opening a pipe or a device
    // does not wait; what opens but is no file on a disk is refused. FILE_SHARE_DELETE lets a
    // writer replace the file while it is read (the reader goes on with the old one), as on POSIX.
    HANDLE h = ::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | (links == LinkPolicy::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Only a missing name or folder counts as Missing; every other failure, such as denied
        // access, becomes Unreadable.
        const DWORD e = ::GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? ReadStatus::Missing
                                                                      : ReadStatus::Unreadable;
    }
    // From here the handle has an owner, so the refusal below closes it on return.
    NativeFile opened(h);
    if (::GetFileType(h) != FILE_TYPE_DISK || (links == LinkPolicy::Refuse && IsReparsePoint(h)))
        return ReadStatus::Unreadable;
    out = std::move(opened);
    return ReadStatus::Ok;
}

bool ReadSome(NativeFile::Native file, void* buffer, std::size_t size, std::size_t& got) {
    DWORD n = 0;
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB. A request for 3 GiB comes
    // back short and the caller has to read again.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(static_cast<HANDLE>(file), buffer, chunk, &n, nullptr))
        return false;
    got = n;
    return true;
}

bool SeekToStart(NativeFile::Native file) {
    LARGE_INTEGER zero{};
    return ::SetFilePointerEx(static_cast<HANDLE>(file), zero, nullptr, FILE_BEGIN) != 0;
}

#else

ReadStatus OpenRegular(const std::filesystem::path& path, LinkPolicy links, NativeFile& out) {
    const int fd = OpenRegularFile(path, O_RDONLY | (links == LinkPolicy::Refuse ? O_NOFOLLOW : 0));
    // ENOTDIR means that a folder on the way is really something else, so nothing can be at the
    // path.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    out = NativeFile(fd);
    return ReadStatus::Ok;
}

bool ReadSome(NativeFile::Native fd, void* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return true;
        }
        // A signal that arrives before any byte was read is no error; the read is simply repeated.
        if (errno != EINTR)
            return false;
    }
}

bool SeekToStart(NativeFile::Native fd) {
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

#endif

}  // namespace

ReadStatus InputFile::Open(const std::filesystem::path& path, LinkPolicy links) {
    // Closing first means that a failed Open leaves the object closed, not still on the previous
    // file.
    Close();
    return OpenRegular(path, links, file_);
}

bool InputFile::Read(void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    return file_.IsOpen() && ReadSome(file_.Get(), buffer, size, got);
}

bool InputFile::Rewind() {
    return file_.IsOpen() && SeekToStart(file_.Get());
}

}  // namespace kalvent
