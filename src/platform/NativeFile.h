#pragma once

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

}  // namespace kalvent
