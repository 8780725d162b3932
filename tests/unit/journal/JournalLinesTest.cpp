#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/JournalFiles.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

struct Line {
    std::string text;
    bool ended;
    bool operator==(const Line&) const = default;
};

std::vector<Line> Lines(const std::filesystem::path& file) {
    std::vector<Line> out;
    EXPECT_EQ(ReadJournalLines(file,
                               [&](std::string_view line, bool ended) {
                                   out.push_back({std::string(line), ended});
                               }),
              ReadStatus::Ok);
    return out;
}

// The reader takes the file piece by piece; lines come out whole wherever the pieces end: in a
// line far longer than a piece, right at a line end, and in the last line that has no end.
TEST(JournalLines, LinesComeOutWholeAcrossPieces) {
    test::TempDir dir;
    const auto file = dir.Path() / "2026-12.jsonl";
    constexpr std::size_t kPiece = 65536;
    std::vector<Line> lines = {{"first", true}, {std::string(200000, 'x'), true}, {"", true}};
    std::string bytes;
    for (const Line& l : lines)
        bytes += l.text + "\n";
    // A line whose end is the last byte of a piece.
    lines.push_back({std::string(kPiece - 1 - bytes.size() % kPiece, 'y'), true});
    lines.push_back({std::string(70000, 'z'), false});
    bytes += lines[3].text + "\n" + lines[4].text;
    test::WriteFileBytes(file, bytes);
    EXPECT_EQ(Lines(file), lines);
    EXPECT_EQ(ReadJournalLines(dir.Path() / "none.jsonl", [](std::string_view, bool) {}),
              ReadStatus::Missing);
}

}  // namespace
}  // namespace kalvent
