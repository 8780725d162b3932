/*
 * Lists the month files of a journal folder and reads them, either whole into one string or line
 * by line through a handler. The streaming reader hands out lines as views into its own buffers,
 * so a handler that keeps a line has to copy it.
 */
#include "journal/JournalFiles.h"

#include <algorithm>
#include <cstddef>

#include "platform/FileIo.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// A month of events is far below this.
constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 30;
// What the streaming reader takes from the file at a time.
constexpr std::size_t kReadPiece = std::size_t{64} << 10;

}  // namespace

std::vector<fs::path> JournalFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms report a failed directory read without throwing: a folder that cannot
    // be opened gives an empty list.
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

ReadStatus ReadJournalLines(const fs::path& path, const JournalLineHandler& each) {
    InputFile file;
    const ReadStatus status = file.Open(path);
    if (status != ReadStatus::Ok)
        return status;
    std::vector<char> piece(kReadPiece);
    std::string partial;  // the start of a line the last piece did not finish
    for (;;) {
        std::size_t got = 0;
        // Leaves without handing over partial, so a read error is not taken for a record cut
        // short.
        if (!file.Read(piece.data(), piece.size(), got))
            return ReadStatus::Unreadable;
        if (got == 0)
            break;
        std::string_view rest(piece.data(), got);
        // The pieces "ab\ncd" and "e\nf" give ab, then cde joined through partial, then f after
        // the loop with ended false.
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
            if (partial.empty()) {
                each(rest.substr(0, end), true);
            } else {
                partial.append(rest.substr(0, end));
                each(partial, true);
                partial.clear();
            }
            rest.remove_prefix(end + 1);
        }
        partial.append(rest);
    }
    if (!partial.empty())
        each(partial, false);
    return ReadStatus::Ok;
}

}  // namespace kalvent
