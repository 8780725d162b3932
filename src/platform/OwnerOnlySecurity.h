#pragma once

#ifdef _WIN32

namespace kalvent {

// Security attributes that give this process's user full access to a new file and nobody else
// any: a protected access list, nothing inherited from the folder (a folder below C:\ lets every
// signed-in user read by default). Handed to CreateFileW, so that the file is owner-only from
// the moment it exists.
class OwnerOnlySecurity {
  public:
    OwnerOnlySecurity();
    ~OwnerOnlySecurity();
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    // Null when the user's identity could not be read; the caller then creates nothing.
    void* Attributes();

  private:
    void* descriptor_ = nullptr;
    alignas(8) unsigned char attributes_[32] = {};
};

}  // namespace kalvent

#endif
