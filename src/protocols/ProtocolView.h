#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocols/ProtocolReader.h"

namespace kalvent {

// The protocol page and printing refuse a file larger than this: a real protocol of a month is
// a few megabytes, and the page shows and prints the whole protocol at once.
inline constexpr std::uint64_t kMaxShownProtocolBytes = 16u * 1024 * 1024;
// A regular file above that size (false when it is missing or cannot be examined).
bool ProtocolTooLarge(const std::filesystem::path& path);

// A protocol read for display, shared by the protocol page, printing and kalventctl: the five
// head lines always, then the lines of the time grid.
struct ProtocolViewOptions {
    int grid = 5;             // time grid G in minutes, at least 1
    bool fahrenheit = false;  // convert the temperature columns of the shown data lines
};

// A data line with Minute M is shown when (M - 1) mod G is 0 or M is the Minute of the last data
// line. A line that is no data line is always shown as it stands and plays no part in the grid.
// Whether a line is shown thus depends on the file's last data line, so a protocol is read in two
// passes over the same lines: LastDataMinute first, then ProtocolLineSelector. Neither keeps more
// than the head, so a protocol of any length is shown with the memory of a few lines.

// First pass: the Minute of the last complete data line after the head.
class LastDataMinute {
  public:
    explicit LastDataMinute(std::size_t lineLimit) : lineLimit_(lineLimit) {}
    void Take(std::string_view line, bool complete);
    std::optional<long long> Value() const { return last_; }

  private:
    std::size_t lineLimit_;
    std::size_t seen_ = 0;
    std::optional<long long> last_;
};

// Second pass: decides about each line in file order.
class ProtocolLineSelector {
  public:
    enum class Role { Head, Data, Other, Hidden };
    ProtocolLineSelector(const ProtocolViewOptions& options, std::size_t lineLimit,
                         std::optional<long long> lastMinute);
    // The role of the next line; a shown data line comes back converted (Fahrenheit) in line.
    Role Take(std::string& line, bool complete);
    // Up to five lines, as read.
    const std::vector<std::string>& Head() const { return head_; }

  private:
    ProtocolViewOptions options_;
    std::size_t lineLimit_;
    std::optional<long long> lastMinute_;
    std::vector<std::string> head_;
};

// The lines after the head that the grid shows, in file order, Fahrenheit already applied.
struct ProtocolSelection {
    std::vector<std::string> head;  // up to five lines, as read
    std::vector<std::string> body;
    std::vector<bool> bodyIsData;  // per body line: a data line (aligned with the data lines)
};
ProtocolSelection SelectProtocolLines(const ProtocolFileLines& file, const ProtocolViewOptions& options,
                                      std::size_t lineLimit);

// The list display of the protocol page: the selection with the list's extra alignment tabs,
// built line by line.
class ListDisplayBuilder {
  public:
    using Emit = std::function<void(const std::string& shown)>;
    ListDisplayBuilder(const ProtocolViewOptions& options, std::optional<long long> lastMinute);
    // Sends the next line to emit in its shown form, when it is shown.
    void Take(std::string_view line, bool complete, const Emit& emit);

  private:
    ProtocolLineSelector selector_;
    std::string line_;
    bool wideTitles_ = false;
};

// The list display of a protocol file, each line sent to emit as soon as it is chosen; the file
// is read twice and never held. False when the file cannot be opened or read (lines may have
// been sent before a read error).
bool ListProtocolFile(const std::filesystem::path& path, const ProtocolViewOptions& options,
                      const ListDisplayBuilder::Emit& emit);

std::vector<std::string> ListDisplayLines(const ProtocolFileLines& file, const ProtocolViewOptions& options);

// Printing: the head block with the print alignment tabs (five lines at most) and the selected
// body lines, which printing does not align.
struct PrintProtocolText {
    std::vector<std::string> head;       // as read, for measuring
    std::vector<std::string> headBlock;  // aligned
    std::vector<std::string> body;
    std::size_t dataLines = 0;  // of the body; a protocol without any prints no page
};
PrintProtocolText PrintProtocolLines(const ProtocolFileLines& file, const ProtocolViewOptions& options);
// The same from a file, read twice line by line; only the selected lines are kept. False when it
// cannot be opened or read.
bool PrintProtocolFile(const std::filesystem::path& path, const ProtocolViewOptions& options,
                       PrintProtocolText& out);

}  // namespace kalvent
