// Protocols read line by line: the same lines and the same display as a protocol held whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "protocols/ProtocolReader.h"
#include "protocols/ProtocolView.h"
#include "support/NonRegularFiles.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

struct Line {
    std::string text;
    bool complete;
    bool operator==(const Line&) const = default;
};

ProtocolLineSink Into(std::vector<Line>& lines) {
    return [&lines](std::string_view text, bool complete) { lines.push_back({std::string(text), complete}); };
}

std::vector<Line> SplitInPieces(std::string_view bytes, std::size_t piece) {
    std::vector<Line> lines;
    ProtocolLineSplitter splitter;
    for (std::size_t k = 0; k < bytes.size(); k += piece)
        splitter.Feed(bytes.substr(k, piece), Into(lines));
    splitter.Finish(Into(lines));
    return lines;
}

// A CR LF split between two reads is still one line end; a lone CR stays in its line.
TEST(ProtocolLineSplitterTest, SameLinesWhateverThePiecesOfTheRead) {
    const std::string bytes = "a\r\nb\n\r\nc\rd\r\nhalf\r";
    const std::vector<Line> expected{{"a", true}, {"b", true}, {"", true}, {"c\rd", true}, {"half\r", false}};
    for (std::size_t piece : {1u, 2u, 3u, 5u, 64u})
        EXPECT_EQ(SplitInPieces(bytes, piece), expected) << "pieces of " << piece;
}

TEST(ProtocolLineSplitterTest, OverlongLineIsCutAndTheNextLineIsWhole) {
    const std::string huge(1024 * 1024, 'x');
    const auto lines = SplitInPieces(huge + "\r\n     1\tnext\r\n" + huge, 4096);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Line{std::string(kMaxProtocolLineBytes, 'x'), true}));
    EXPECT_EQ(lines[1], (Line{"     1\tnext", true}));
    EXPECT_EQ(lines[2], (Line{std::string(kMaxProtocolLineBytes, 'x'), false}));
}

class ProtocolFileTest : public ::testing::Test {
  protected:
    void Write(const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
        std::ofstream(file, std::ios::binary | std::ios::out | mode) << bytes;
    }
    std::vector<Line> Pass() {
        std::vector<Line> lines;
        EXPECT_TRUE(reader.ForEachLine(Into(lines)));
        return lines;
    }
    test::TempDir dir;
    fs::path file = dir.Path() / "E3_121226_101500.XLS";
    ProtocolFileReader reader;
};

// The recorder appends while a protocol is shown: a later pass sees just what the first saw, the
// line being written included, still incomplete.
TEST_F(ProtocolFileTest, EveryPassSeesWhatTheFirstSaw) {
    Write("head\r\n     1\t\r\n     2");
    ASSERT_TRUE(reader.Open(file));
    const std::vector<Line> first = Pass();
    EXPECT_EQ(first, (std::vector<Line>{{"head", true}, {"     1\t", true}, {"     2", false}}));
    Write("\t\r\n     3\t\r\n", std::ios::app);
    EXPECT_EQ(Pass(), first);
}

#ifndef _WIN32  // FIFOs, devices and size limits are POSIX
TEST_F(ProtocolFileTest, FifoIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    bool opened = true;
    EXPECT_TRUE(test::FinishesWithoutWaiting([&] { opened = reader.Open(file); }, file));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(ListProtocolFile(file, {}, [](const std::string&) {}));
    PrintProtocolText printed;
    EXPECT_FALSE(PrintProtocolFile(file, {}, printed));
}
#endif  // !_WIN32

std::string Data(int minute) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%6d\t1\t72\t75\t66\t70\t68\t0\t0\tOhne\t156\t0\t235\t+Kerntemperatur\t  0:%02d\tKochen",
                  minute, minute % 60);
    return buf;
}

std::string ProtocolBytes(const std::vector<int>& minutes, const std::string& lastLine) {
    std::string bytes =
        "Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung\r\n"
        "3\tRauchanlage 1\t12\t12.12.2026\t10:15:00\t7\tKochschinken\r\n"
        "Batch: 1\tProd.: 2\r\n\r\n"
        "Minute\tSchritt\tKa-Ist\tKa-Soll\tFe-Ist\tFe-Soll\tKe-Ist\tKe-Soll\tDelta-T\tDT/"
        "FW\tRE1-Ist\tRE2-Ist\t"
        "Kat-Ist\tFort.\tStd/Min\tFunktion\r\n";
    for (int m : minutes)
        bytes += (m < 0 ? std::string("Stromausfall") : Data(m)) + "\r\n";
    return bytes + lastLine;
}

std::vector<std::string> ShownMinutes(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (std::size_t k = 5; k < lines.size(); ++k)
        out.push_back(lines[k].substr(0, lines[k].find('\t')));
    return out;
}

struct FileCase {
    const char* name;
    std::vector<int> minutes;  // -1: a line that is no data line
    std::string lastLine;      // without line end
    int grid;
    std::vector<std::string> shown;
};

class ProtocolFileDisplay : public ProtocolFileTest, public ::testing::WithParamInterface<FileCase> {};

// The last data line's Minute is known only at the end of the file, but lines before it with the
// same Minute are shown too: the file is read twice and shows what the whole protocol shows.
TEST_P(ProtocolFileDisplay, ShowsWhatTheWholeProtocolShows) {
    const auto& c = GetParam();
    const std::string bytes = ProtocolBytes(c.minutes, c.lastLine);
    Write(bytes);
    std::vector<std::string> streamed;
    ASSERT_TRUE(ListProtocolFile(file, {c.grid, true}, [&](const std::string& l) { streamed.push_back(l); }));
    EXPECT_EQ(streamed, ListDisplayLines(SplitProtocolLines(bytes), {c.grid, true}));
    EXPECT_EQ(ShownMinutes(streamed), c.shown);

    // Printing reads the file the same way and keeps only the selected lines.
    PrintProtocolText printed;
    ASSERT_TRUE(PrintProtocolFile(file, {c.grid, true}, printed));
    const PrintProtocolText whole = PrintProtocolLines(SplitProtocolLines(bytes), {c.grid, true});
    EXPECT_EQ(printed.headBlock, whole.headBlock);
    EXPECT_EQ(printed.body, whole.body);
    EXPECT_EQ(printed.dataLines, whole.dataLines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProtocolFileDisplay,
    ::testing::Values(
        FileCase{
            "LastMinuteEarlier", {1, 2, 3, 4, 5, 6, 7, 3}, "", 5, {"     1", "     3", "     6", "     3"}},
        FileCase{"OddLinesAndLineBeingWritten",
                 {1, -1, 2, 3, 4, 5, 6, 7, -1},
                 "     8\t1",
                 5,
                 {"     1", "Stromausfall", "     6", "     7", "Stromausfall", "     8"}},
        FileCase{"GridOne", {1, 2, 3}, "", 1, {"     1", "     2", "     3"}},
        FileCase{"HeadOnly", {}, "", 5, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace kalvent
