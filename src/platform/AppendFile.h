#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace kalvent {

// Something a writer appends records to, all or nothing: after a false return the target holds
// exactly what it held before the call, so a record is never cut and the next one never glued
// onto a fragment. AppendFile is the real one; tests put a target in its place that fails on
// demand.
class AppendTarget {
  public:
    virtual ~AppendTarget() = default;
    virtual bool Append(std::string_view bytes) = 0;
    // The same without waiting for the disk: the bytes survive the end of the process but not yet
    // a power cut, until Sync() returns true. Sync() may run on another thread than the appends.
    // A target that cannot part the two syncs in AppendUnsynced already.
    virtual bool AppendUnsynced(std::string_view bytes) { return Append(bytes); }
    virtual bool Sync() { return true; }
};

// Opens the target at a path for appending; null when it cannot be opened.
using AppendOpener = std::function<std::unique_ptr<AppendTarget>(const std::filesystem::path&)>;

// A file opened for appending whose every Append reaches the disk before it returns: the bytes
// are written and then synced (fdatasync / FlushFileBuffers), so a crash or a power cut loses at
// most the record being appended. A write that fails or stops short (full disk, file size limit,
// I/O error) is undone by cutting the file back to its size before the call. Other processes may
// read the file meanwhile; this object is the only writer. Not shared between threads; movable,
// closes on destruction.
class AppendFile final : public AppendTarget {
  public:
    AppendFile() = default;
    ~AppendFile() override { Close(); }
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens (creating when missing) for appending; false when it cannot be opened or is not a
    // regular file. Never waits: a FIFO or a device at the path is refused at once. A symbolic
    // link at the path (a reparse point on Windows) is refused, never followed.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const;
    // Writes all bytes at the end of the file and syncs them; false, with the file as it was
    // before, on a failed or short write or a failed sync.
    bool Append(std::string_view bytes) override;
    // Written but not synced: a failed or short write is undone as in Append; a failed Sync()
    // later cannot be, as later records may stand behind it.
    bool AppendUnsynced(std::string_view bytes) override;
    bool Sync() override;
    void Close();

  private:
    bool Write(std::string_view bytes, bool sync);
    // Cuts the file back to size; false when that failed (then tried again before the next
    // record, so that no record lands behind a fragment).
    bool CutBack(std::int64_t size);

#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::int64_t cutPending_ = -1;
};

// The opener of real files: an open AppendFile, or null.
std::unique_ptr<AppendTarget> OpenAppendFile(const std::filesystem::path& path);

}  // namespace kalvent
