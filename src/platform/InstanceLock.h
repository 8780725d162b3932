#pragma once

#include <filesystem>
#include <memory>

namespace kalvent {

// One running program per data root. The lock lives outside the data root (in the user's runtime
// folder, keyed by the root's absolute path), so a refused second start touches no file of the
// plant. Released when the object is destroyed or the process ends.
class InstanceLock {
  public:
    // Returns null when another process holds the lock for this data root.
    static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& dataRoot, const char* program);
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
