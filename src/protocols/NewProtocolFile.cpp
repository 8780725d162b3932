/*
 * Finds a free name for a new protocol by trying its start second and then the later ones, and
 * leaves an empty file there.
 */
#include "protocols/NewProtocolFile.h"

#include <system_error>

#include "core/LocalTimeShift.h"
#include "journal/ProtocolSeal.h"
#include "protocols/ProtocolFormat.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

bool NameExists(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // A name that cannot be looked at is no free name either.
    return ec ? ec != std::errc::no_such_file_or_directory : fs::exists(status);
}

}  // namespace

NewFileResult CreateProtocolFile(const fs::path& folder, int n, const LocalTime& start, fs::path& path) {
    for (int later = 0; later < kProtocolNameSeconds; ++later) {
        // The negated count moves the time forward: with later at 2, a start at 10:00:59 tries
        // 10:01:01.
        const fs::path candidate = folder / ProtocolFileName(n, SecondsBefore(start, -later));
        if (NameExists(SealPath(candidate)))
            continue;
        // Creation reports a taken name itself, so only the seal is looked up beforehand; any
        // other failure ends the search.
        const NewFileResult result = CreateNewFile(candidate);
        if (result == NewFileResult::NameTaken)
            continue;
        path = result == NewFileResult::Created ? candidate : folder / ProtocolFileName(n, start);
        return result;
    }
    path = folder / ProtocolFileName(n, start);
    return NewFileResult::Failed;
}

}  // namespace kalvent
