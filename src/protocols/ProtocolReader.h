#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kalvent {

// The lines of a protocol file as 8-bit text (one byte per ISO 8859-1 character), without
// their line ends. CR LF and LF both end a line.
struct ProtocolFileLines {
    std::vector<std::string> lines;
    // False when the file ends inside its last line: the recorder is writing it, or a crash cut
    // it. Such a line is shown as it is but never counts as a data line.
    bool lastLineComplete = true;
};

ProtocolFileLines SplitProtocolLines(std::string_view bytes);

// Reads the file as it is now; the recorder may be appending to it meanwhile. False when it
// cannot be opened or read, or is larger than any protocol can be (kMaxProtocolBytes).
bool ReadProtocolFile(const std::filesystem::path& path, ProtocolFileLines& out);

// A year of one-minute lines is about 80 MB; anything larger is not a protocol.
inline constexpr std::uintmax_t kMaxProtocolBytes = 256u * 1024u * 1024u;

}  // namespace kalvent
