#include "platform/FileIo.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kalvent {

namespace {

#ifndef _WIN32

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

}  // namespace

bool WriteFileDurably(const std::filesystem::path& path, std::span<const std::byte> content,
                      std::string* error) {
    std::filesystem::path temp = path;
    temp += ".tmp~";
#ifdef _WIN32
    HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error)
            *error = "cannot create " + temp.string();
        return false;
    }
    DWORD written = 0;
    BOOL ok = ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
              written == content.size() && ::FlushFileBuffers(h);
    ::CloseHandle(h);
    if (!ok ||
        !::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temp.c_str());
        if (error)
            *error = "cannot write " + path.string();
        return false;
    }
    return true;
#else
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAllToDescriptor(fd, content.data(), content.size());
    int savedErrno = errno;
    ok = ok && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        if (savedErrno == 0)
            savedErrno = errno;
        ::unlink(temp.c_str());
        if (error)
            *error = "cannot write " + path.string() + ": " + std::strerror(savedErrno);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
#endif
}

ReadStatus ReadFilePrefix(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::byte>& out) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return ReadStatus::Missing;
    if (std::filesystem::is_directory(path, ec))
        return ReadStatus::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ReadStatus::Unreadable;
    out.resize(maxBytes);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(maxBytes));
    if (in.bad()) {
        out.clear();
        return ReadStatus::Unreadable;
    }
    out.resize(static_cast<std::size_t>(in.gcount()));
    return ReadStatus::Ok;
}

bool MakeFolder(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
    return std::filesystem::is_directory(path, ec);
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
