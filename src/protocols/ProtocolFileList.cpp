/*
 * Finds the protocol files of the installations on disk and gives each its database name. The
 * recorder's copies and the later comparison with the store both take names from ProtocolCopyName,
 * so a change in its spelling would make lines already stored look missing.
 */
#include "protocols/ProtocolFileList.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/DataPaths.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

constexpr int kInstallations = 24;

bool ProtocolName(const fs::path& name) {
    std::string ext = name.extension().string();
    // tolower is undefined for negative values, hence the unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".xls";
}

}  // namespace

std::string ProtocolCopyName(const fs::path& dataRoot, const fs::path& path) {
    std::string name = PathToUtf8(path.lexically_relative(dataRoot));
    // lexically_relative works on the text alone and returns an empty path when no relative form
    // exists, as between two drives.
    if (name.empty() || name.starts_with(".."))
        name = PathToUtf8(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::vector<ProtocolFileEntry> ListProtocolFiles(const fs::path& dataRoot) {
    const DataPaths paths(dataRoot, {});
    std::vector<ProtocolFileEntry> all;
    for (int n = 1; n <= kInstallations; ++n) {
        std::vector<ProtocolFileEntry> files;
        // Set anew for each installation, so an unreadable folder ends only its own listing.
        std::error_code ec;
        for (fs::directory_iterator it(paths.ProtocolFolder(n), ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code entryError;
            if (!it->is_regular_file(entryError) || !ProtocolName(it->path().filename()))
                continue;
            const fs::file_time_type modified = it->last_write_time(entryError);
            // A file that vanishes between the listing and this query is left out.
            if (entryError)
                continue;
            files.push_back({n, ProtocolCopyName(dataRoot, it->path()), it->path(), modified});
        }
        std::sort(files.begin(), files.end(),
                  [](const ProtocolFileEntry& a, const ProtocolFileEntry& b) { return a.file < b.file; });
        std::move(files.begin(), files.end(), std::back_inserter(all));
    }
    return all;
}

}  // namespace kalvent
