/*
 * Turns protocol line copies into length-prefixed records and back, and names and lists the
 * numbered segment files. Decoding takes records from the front until one departs from the
 * encoder's form, then returns what it has without reporting an error. The two directions share no
 * code, so a change to the header or the closing line end has to be made in both.
 */
#include "protocols/ProtocolBacklog.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <system_error>

namespace kalvent {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".blg";

// Reads one unsigned decimal field followed by a blank or the header's end.
bool ReadNumber(std::string_view& header, std::uint64_t& out) {
    const char* first = header.data();
    const char* last = first + header.size();
    // from_chars accepts neither a sign nor a leading blank for an unsigned value and reports one
    // beyond 64 bits as an error.
    auto [ptr, ec] = std::from_chars(first, last, out);
    // Only the form the writer makes: no leading zeros, so a record reads back to its own bytes.
    if (ec != std::errc() || ptr == first || (*first == '0' && ptr - first > 1))
        return false;
    header.remove_prefix(static_cast<std::size_t>(ptr - first));
    if (!header.empty()) {
        // The blank is taken only when something follows it: "7 8" leaves "8" for the next call,
        // while "7 " fails.
        if (header.front() != ' ' || header.size() == 1)
            return false;
        header.remove_prefix(1);
    }
    return true;
}

}  // namespace

std::string EncodeBacklogRecord(const ProtocolLineCopy& line) {
    std::string out =
        fmt::format("L {} {} {} {}\n", line.installation, line.line, line.file.size(), line.text.size());
    out += line.file;
    out += line.text;
    out += '\n';
    return out;
}

std::vector<ProtocolLineCopy> DecodeBacklogRecords(std::string_view bytes) {
    std::vector<ProtocolLineCopy> out;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos || bytes.substr(0, 2) != "L ")
            break;
        // The "L " test above puts the line end at index 2 or later, so end - 2 cannot wrap.
        std::string_view header = bytes.substr(2, end - 2);
        std::uint64_t installation = 0, line = 0, fileSize = 0, textSize = 0;
        if (!ReadNumber(header, installation) || !ReadNumber(header, line) || !ReadNumber(header, fileSize) ||
            !ReadNumber(header, textSize) || !header.empty() || installation > 24)
            break;
        const std::string_view body = bytes.substr(end + 1);
        // Subtracting rather than adding keeps huge lengths from wrapping past the check, and each
        // subtraction relies on the test before it. With lengths 5 and 3 and a body of 8 bytes, 8
        // - 5 - 3 = 0 leaves no closing line end, so the record counts as torn.
        if (fileSize > body.size() || textSize > body.size() - fileSize ||
            body.size() - fileSize - textSize < 1 || body[fileSize + textSize] != '\n')
            break;
        ProtocolLineCopy copy;
        copy.installation = static_cast<int>(installation);
        copy.line = line;
        copy.file.assign(body.substr(0, fileSize));
        copy.text.assign(body.substr(fileSize, textSize));
        out.push_back(std::move(copy));
        bytes = body.substr(fileSize + textSize + 1);
    }
    return out;
}

fs::path BacklogSegmentPath(const fs::path& folder, std::uint64_t n) {
    return folder / fmt::format("{:020}{}", n, kSuffix);
}

std::vector<BacklogSegmentFile> ListBacklogSegments(const fs::path& folder) {
    std::vector<BacklogSegmentFile> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 20 + kSuffix.size() || !name.ends_with(kSuffix))
            continue;
        std::uint64_t n = 0;
        auto [ptr, err] = std::from_chars(name.data(), name.data() + 20, n);
        // Twenty digits can still exceed 64 bits; such a name is skipped.
        if (err != std::errc() || ptr != name.data() + 20)
            continue;
        out.push_back({n, it->path()});
    }
    std::sort(out.begin(), out.end(),
              [](const BacklogSegmentFile& a, const BacklogSegmentFile& b) { return a.number < b.number; });
    return out;
}

}  // namespace kalvent
