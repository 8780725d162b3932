#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/OwnerOnlySecurity.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace {

constexpr int kTempNameAttempts = 100;
constexpr std::size_t kReadChunk = 64 * 1024;

// "<name>.<six random characters>.tmp~" beside the target.
std::filesystem::path TempNameBeside(const std::filesystem::path& path) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix = ".";
    for (int k = 0; k < 6; ++k)
        suffix += kAlphabet[pick(random)];
    suffix += ".tmp~";
    std::filesystem::path temp = path;
    temp += suffix;
    return temp;
}

#ifdef _WIN32

// A rename that replaces the target is refused while another program has the target open (a
// virus scanner, an editor, a reader such as InputFile). Since Windows 10 a rename with POSIX
// semantics may replace a file that readers hold open with FILE_SHARE_DELETE: they keep the old
// content, as on POSIX.
bool RenameOverHeldTarget(const std::filesystem::path& temp, const std::filesystem::path& path) {
    constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD kReplaceIfExists = 0x1;
    constexpr DWORD kPosixSemantics = 0x2;
    const std::wstring target = path.wstring();
    HANDLE h = ::CreateFileW(temp.c_str(), DELETE | SYNCHRONIZE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = kReplaceIfExists | kPosixSemantics;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, target.c_str(), target.size() * sizeof(wchar_t));
    const BOOL ok =
        ::SetFileInformationByHandle(h, kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size()));
    ::CloseHandle(h);
    return ok != FALSE;
}

// The system's own replace of a file that readers hold open: where the POSIX rename is missing
// (older systems, file systems without it, Wine) it still takes the old file out of the name
// while its readers go on with it. It is given a backup name: without one, a failure may leave
// neither file at the target's name. The old content is never written to.
bool ReplaceHeldTarget(const std::filesystem::path& temp, const std::filesystem::path& path) {
    const std::filesystem::path backup = TempNameBeside(path);
    if (::ReplaceFileW(path.c_str(), temp.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr)) {
        // Readers still holding the old file keep it until they close it.
        ::DeleteFileW(backup.c_str());
        return true;
    }
    if (::GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        return false;  // both files kept their names
    // The old file took the backup name and the new one did not follow: the new one, whole and
    // flushed, moves to the free name; failing that the old one returns to it.
    if (::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(backup.c_str());
        return true;
    }
    ::MoveFileExW(backup.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
    return false;
}

// The plain rename is atomic: the target is the old or the new file, never a mixture. A hold on
// the target by a program that shares no delete access is usually short, so the replace is tried
// again for about a second.
bool ReplaceWithRetry(const std::filesystem::path& temp, const std::filesystem::path& path) {
    constexpr int kAttempts = 20;
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD e = ::GetLastError();
        if (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION)
            return false;
        if (RenameOverHeldTarget(temp, path) || ReplaceHeldTarget(temp, path))
            return true;
        if (attempt + 1 == kAttempts)
            return false;
        ::Sleep(50);
    }
}

#else

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// True when something other than a regular file is at the path; a symbolic link counts as what
// it points to (renaming replaces the link itself, never its target).
bool SpecialFileAt(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

constexpr mode_t kEveryoneReads = 0644;
constexpr mode_t kOwnerOnly = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kGroupAndOthers = 0077;

// Creates a new temporary file beside the target; O_EXCL refuses any existing name, a dangling
// or planted symbolic link included, so nothing outside the new file is ever opened. The mode is
// the file's from its creation on.
int CreateTempBeside(const std::filesystem::path& path, FileAudience audience, std::filesystem::path& temp) {
    const mode_t mode = audience == FileAudience::OwnerOnly ? kOwnerOnly : kEveryoneReads;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        temp = TempNameBeside(path);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

#endif

// Writes the content into a new temporary beside the target and flushes it to disk; its name in
// temp. On failure nothing is left behind.
bool WriteTempBeside(const std::filesystem::path& path, std::span<const std::byte> content,
                     FileAudience audience, std::filesystem::path& temp, std::string* error) {
#ifdef _WIN32
    OwnerOnlySecurity ownerOnly;
    auto* security = static_cast<SECURITY_ATTRIBUTES*>(
        audience == FileAudience::OwnerOnly ? ownerOnly.Attributes() : nullptr);
    HANDLE h = INVALID_HANDLE_VALUE;
    const bool canCreate = audience == FileAudience::Everyone || security != nullptr;
    for (int attempt = 0; canCreate && attempt < kTempNameAttempts && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = TempNameBeside(path);
        // CREATE_NEW fails on any existing name, so an existing file or link is never opened.
        h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        if (error)
            *error = "cannot create " + PathToUtf8(temp);
        return false;
    }
    DWORD written = 0;
    const BOOL ok = ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                    written == content.size() && ::FlushFileBuffers(h);
    ::CloseHandle(h);
    if (!ok) {
        ::DeleteFileW(temp.c_str());
        if (error)
            *error = "cannot write " + PathToUtf8(path);
        return false;
    }
    return true;
#else
    int fd = CreateTempBeside(path, audience, temp);
    if (fd < 0) {
        if (error)
            *error = "cannot create " + PathToUtf8(temp) + ": " + std::strerror(errno);
        return false;
    }
    errno = 0;
    bool ok = WriteAllToDescriptor(fd, content.data(), content.size());
    int savedErrno = errno;
    ok = ok && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        if (savedErrno == 0)
            savedErrno = errno;
        ::unlink(temp.c_str());
        if (error)
            *error = "cannot write " + PathToUtf8(path) + ": " + std::strerror(savedErrno);
        return false;
    }
    return true;
#endif
}

}  // namespace

bool WriteFileDurably(const std::filesystem::path& path, std::span<const std::byte> content,
                      std::string* error, FileAudience audience) {
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool special = attributes != INVALID_FILE_ATTRIBUTES &&
                         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
#else
    const bool special = SpecialFileAt(path);
#endif
    if (special) {
        if (error)
            *error = "cannot write " + PathToUtf8(path) + ": not a regular file";
        return false;
    }
    std::filesystem::path temp;
    if (!WriteTempBeside(path, content, audience, temp, error))
        return false;
#ifdef _WIN32
    if (!ReplaceWithRetry(temp, path)) {
        ::DeleteFileW(temp.c_str());
        if (error)
            *error = "cannot write " + PathToUtf8(path);
        return false;
    }
#else
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int savedErrno = errno;
        ::unlink(temp.c_str());
        if (error)
            *error = "cannot write " + PathToUtf8(path) + ": " + std::strerror(savedErrno);
        return false;
    }
    SyncFolder(path.parent_path());
#endif
    return true;
}

NewFileResult CreateFileDurably(const std::filesystem::path& path, std::span<const std::byte> content,
                                std::string* error, FileAudience audience) {
    std::filesystem::path temp;
    if (!WriteTempBeside(path, content, audience, temp, error))
        return NewFileResult::Failed;
#ifdef _WIN32
    const bool linked = ::CreateHardLinkW(path.c_str(), temp.c_str(), nullptr) != 0;
    const DWORD why = linked ? ERROR_SUCCESS : ::GetLastError();
    ::DeleteFileW(temp.c_str());
    if (linked)
        return NewFileResult::Created;
    const bool taken = why == ERROR_ALREADY_EXISTS || why == ERROR_FILE_EXISTS;
#else
    // link(2) never replaces and never follows what has the name, a dangling link included.
    const bool linked = ::link(temp.c_str(), path.c_str()) == 0;
    const int why = linked ? 0 : errno;
    ::unlink(temp.c_str());
    if (linked) {
        SyncFolder(path.parent_path());
        return NewFileResult::Created;
    }
    const bool taken = why == EEXIST;
#endif
    if (error && !taken)
        *error = "cannot create " + PathToUtf8(path);
    return taken ? NewFileResult::NameTaken : NewFileResult::Failed;
}

bool ReadUpTo(InputFile& file, std::size_t maxBytes, std::vector<std::byte>& out) {
    out.clear();
    // Grows with what is read, so a generous limit costs nothing for a small file.
    std::size_t size = 0;
    while (size < maxBytes) {
        out.resize(size + std::min(kReadChunk, maxBytes - size));
        std::size_t got = 0;
        if (!file.Read(out.data() + size, out.size() - size, got)) {
            out.clear();
            return false;
        }
        if (got == 0)
            break;
        size += got;
    }
    out.resize(size);
    return true;
}

ReadStatus ReadFilePrefix(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::byte>& out) {
    out.clear();
    InputFile file;
    const ReadStatus status = file.Open(path);
    if (status != ReadStatus::Ok)
        return status;
    return ReadUpTo(file, maxBytes, out) ? ReadStatus::Ok : ReadStatus::Unreadable;
}

ReadStatus ReadSmallText(const std::filesystem::path& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    std::vector<std::byte> bytes;
    const ReadStatus status = ReadFilePrefix(path, maxBytes + 1, bytes);
    if (status != ReadStatus::Ok)
        return status;
    if (bytes.size() > maxBytes)
        return ReadStatus::Unreadable;
    text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ReadStatus::Ok;
}

bool MakeFolder(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool MakeOwnerOnlyFolder(const std::filesystem::path& path) {
#ifdef _WIN32
    return MakeFolder(path);
#else
    if (::mkdir(path.c_str(), kOwnerOnlyFolder) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // Opened without following a link, so that only this very folder is ever changed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        std::error_code ec;
        return std::filesystem::is_directory(path, ec);
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & kGroupAndOthers) != 0)
        ::fchmod(fd, st.st_mode & kOwnerOnlyFolder);
    ::close(fd);
    return true;
#endif
}

NewFileResult CreateNewFile(const std::filesystem::path& path) {
#ifdef _WIN32
    HANDLE h =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFileResult::NameTaken
                                                                           : NewFileResult::Failed;
    }
    ::CloseHandle(h);
    return NewFileResult::Created;
#else
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == EEXIST ? NewFileResult::NameTaken : NewFileResult::Failed;
    ::close(fd);
    return NewFileResult::Created;
#endif
}

#ifndef _WIN32
bool WriteAllToDescriptor(int fd, const void* bytes, std::size_t size) {
    const auto* data = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
#endif

}  // namespace kalvent
