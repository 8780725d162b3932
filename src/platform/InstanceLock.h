#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kalvent {

// One program that changes the files of a data root at a time: kalvent2 and the changing
// kalventctl commands share it. The lock is a file of the program's user inside the data root,
// owner-only (POSIX: flock() on it; Windows: held open without sharing), so every start on the
// same root sees it, whatever its environment, user session or path spelling. The data-root
// folder itself is not locked: any user who may read a folder can lock it, and could keep the
// recorder from starting. A lock file that is a link, that others may use or that belongs to
// another user is refused with a message. A refused start writes nothing into the data root.
// Released when the object is destroyed or the process ends.
class InstanceLock {
  public:
    // Creates the data root if it is missing, then takes the lock. Returns null when another
    // process holds it; `error` is then empty. When the lock cannot be taken for another reason
    // (the root cannot be created, the lock file cannot be opened or is refused), returns null
    // with the reason in `error`.
    static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& dataRoot, std::string& error);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // <data root>/Kalvent2.lock
    static std::filesystem::path FileIn(const std::filesystem::path& dataRoot);

  private:
    InstanceLock() = default;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace kalvent
