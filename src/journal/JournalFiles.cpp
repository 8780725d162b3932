#include "journal/JournalFiles.h"

#include <algorithm>
#include <cstddef>

#include "platform/FileIo.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// A month of events is far below this.
constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 30;

}  // namespace

std::vector<fs::path> JournalFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".jsonl" && it->is_regular_file(ec))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadJournalFile(const fs::path& path, std::string& out) {
    std::vector<std::byte> bytes;
    if (ReadFilePrefix(path, kMaxJournalBytes, bytes) != ReadStatus::Ok)
        return false;
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace kalvent
