#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InputFile.h"

namespace kalvent {

// Protocol lines are 8-bit text (one byte per ISO 8859-1 character), handed on without their
// line ends; CR LF and LF both end a line. A line is complete when its line end was read; the
// last line of a file may lack it while the recorder writes it, or after a crash cut it. Such a
// line is shown as it is but never counts as a data line.
using ProtocolLineSink = std::function<void(std::string_view line, bool complete)>;

// A protocol line is a few hundred characters; a longer one is kept only up to this length (the
// rest up to its line end is dropped), so a damaged file costs no more memory than this.
inline constexpr std::size_t kMaxProtocolLineBytes = 64 * 1024;

// Cuts a stream of bytes, fed in pieces of any size, into lines.
class ProtocolLineSplitter {
  public:
    void Feed(std::string_view bytes, const ProtocolLineSink& sink);
    // Hands on a last line that has no line end (as incomplete).
    void Finish(const ProtocolLineSink& sink);

  private:
    std::string line_;
    bool cut_ = false;  // bytes of the line beyond the limit were dropped
};

// A protocol file read line by line, as many times as needed, with the memory of one line. The
// recorder may be appending meanwhile: the first pass reads the file as it is then and fixes its
// length, every later pass stops there, so all passes see the same lines.
class ProtocolFileReader {
  public:
    // False when it is missing or no regular file (see InputFile) or cannot be opened.
    bool Open(const std::filesystem::path& path);
    // One pass over the lines from the first; false on a read error.
    bool ForEachLine(const ProtocolLineSink& sink);

  private:
    InputFile file_;
    std::optional<std::uint64_t> length_;
};

// The lines of a protocol held whole in memory (tests, small files); the display reads files
// line by line (ProtocolView.h).
struct ProtocolFileLines {
    std::vector<std::string> lines;
    bool lastLineComplete = true;  // see ProtocolLineSink
};

ProtocolFileLines SplitProtocolLines(std::string_view bytes);

// Reads the whole file as it is now. False when it cannot be opened or read.
bool ReadProtocolFile(const std::filesystem::path& path, ProtocolFileLines& out);

// The complete lines of the file as it is now, as the protocol database keeps them: a last line
// without its line end is still being written, and its copy follows once it is whole.
bool ReadCompleteProtocolLines(const std::filesystem::path& path, std::vector<std::string>& lines);

}  // namespace kalvent
