#include "protocols/ProtocolReader.h"

#include <fstream>
#include <system_error>

namespace kalvent {

ProtocolFileLines SplitProtocolLines(std::string_view bytes) {
    ProtocolFileLines out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            out.lines.emplace_back(bytes.substr(start));
            out.lastLineComplete = false;
            break;
        }
        std::size_t end = lf;
        if (end > start && bytes[end - 1] == '\r')
            --end;
        out.lines.emplace_back(bytes.substr(start, end - start));
        start = lf + 1;
    }
    return out;
}

bool ReadProtocolFile(const std::filesystem::path& path, ProtocolFileLines& out) {
    out = {};
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Read what is there now, up to the limit; lines appended meanwhile are seen next time.
    std::string bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxProtocolBytes)
            return false;
    }
    if (in.bad())
        return false;
    out = SplitProtocolLines(bytes);
    return true;
}

}  // namespace kalvent
