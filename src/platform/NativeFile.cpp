#include "platform/NativeFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kalvent {

void NativeFile::Close() {
    if (native_ == kNone)
        return;
#ifdef _WIN32
    ::CloseHandle(static_cast<HANDLE>(native_));
#else
    ::close(native_);
#endif
    native_ = kNone;
}

}  // namespace kalvent
