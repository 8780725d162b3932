#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kalvent {

// One program that changes the files of a data root at a time: kalvent2 and the changing
// kalventctl commands share it. The lock belongs to the data root itself (POSIX: flock() on the
// root folder; Windows: a machine-wide named mutex keyed by the folder's final path in upper
// case), so every start on the same root sees it, whatever its environment, user session or path
// spelling. A refused start writes nothing into the data root. Released when the object is
// destroyed or the process ends.
class InstanceLock {
  public:
    // Creates the data root if it is missing, then takes the lock. Returns null when another
    // process holds it; `error` is then empty. When the lock cannot be taken for another reason
    // (the root cannot be created or opened), returns null with the reason in `error`.
    static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& dataRoot, std::string& error);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

  private:
    InstanceLock() = default;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace kalvent
