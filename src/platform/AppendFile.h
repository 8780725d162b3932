#pragma once

#include <filesystem>
#include <string_view>

namespace kalvent {

// A file opened for appending whose every Append reaches the disk before it returns: the bytes
// are written with one call and then synced (fdatasync / FlushFileBuffers), so a crash or a power
// cut loses at most the record being appended. Other processes may read the file meanwhile.
// Not shared between threads; movable, closes on destruction.
class AppendFile {
  public:
    AppendFile() = default;
    ~AppendFile() { Close(); }
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens (creating when missing) for appending; false when it cannot be opened.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const;
    // Writes all bytes at the end of the file and syncs them; false on a short write or a
    // failed sync.
    bool Append(std::string_view bytes);
    void Close();

  private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace kalvent
