/*
 * Tests the group and others read bits of a file's mode on POSIX, and gives a fixed answer on
 * Windows.
 */
#include "platform/FilePermissions.h"

#include <system_error>

namespace kalvent {

bool ReadableByOthers(const std::filesystem::path& file) {
#ifdef _WIN32
    (void)file;
    return false;
#else
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms p = fs::status(file, ec).permissions();
    if (ec)
        return false;
    return (p & (fs::perms::group_read | fs::perms::others_read)) != fs::perms::none;
#endif
}

}  // namespace kalvent
