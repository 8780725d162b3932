#pragma once

#include <filesystem>
#include <utility>

namespace kalvent {

// Owns one open file of the operating system (a descriptor; a HANDLE on Windows) and closes it
// on destruction. Movable, so that classes around a file need no hand-written moves.
class NativeFile {
  public:
#ifdef _WIN32
    using Native = void*;
    static constexpr Native kNone = nullptr;
#else
    using Native = int;
    static constexpr Native kNone = -1;
#endif

    NativeFile() = default;
    explicit NativeFile(Native native) : native_(native) {}
    ~NativeFile() {
        Close();
    }
    NativeFile(NativeFile&& other) noexcept : native_(std::exchange(other.native_, kNone)) {}
    NativeFile& operator=(NativeFile&& other) noexcept {
        if (this != &other) {
            Close();
            native_ = std::exchange(other.native_, kNone);
        }
        return *this;
    }
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    bool IsOpen() const {
        return native_ != kNone;
    }
    Native Get() const {
        return native_;
    }
    void Close();

  private:
    Native native_ = kNone;
};

#ifdef _WIN32
// True when an open handle is a reparse point (a symbolic link, a junction) that was opened as
// itself (FILE_FLAG_OPEN_REPARSE_POINT) instead of being followed. Files the programs write or
// hold secrets in are refused then, as O_NOFOLLOW refuses a link on POSIX.
bool IsReparsePoint(NativeFile::Native handle);
#else
// open(2) of a file that must be a regular file, never waiting: O_NONBLOCK makes the open of a
// FIFO return at once (a reader would wait for a writer, a writer for a reader), anything but a
// regular file is then refused, and the flag is cleared again so that reads and writes behave
// normally. A descriptor, or -1 with errno set (EINVAL for what is not a regular file).
int OpenRegularFile(const std::filesystem::path& path, int flags, unsigned mode = 0);
#endif

}  // namespace kalvent
