// kalventctl texts export: the built-in texts as a language file that the program reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/ChildProcess.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "texts/LanguageFileWriter.h"
#include "texts/MainTexts.h"
#include "texts/SqlTexts.h"

namespace kalvent {
namespace {

using test::ChildProcess;
using test::TempDir;

// Reads in binary mode so that line ends and the zero bytes of UTF-16 arrive unchanged and files
// can be compared byte for byte. A file that cannot be opened gives an empty vector, which then
// fails the comparison with the expected bytes.
std::vector<std::byte> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t k = 0; k < chars.size(); ++k)
        bytes[k] = static_cast<std::byte>(chars[k]);
    return bytes;
}

// What a finished run leaves to check: the exit code, or -1 if it did not end in time, and
// everything written to stderr.
struct CliResult {
    int code;
    std::string err;
};

// Runs the command to its end with its output files placed in the test's own folder. Those two
// files are therefore part of what a test finds when it counts the folder's entries.
CliResult Kalventctl(const TempDir& dir, const std::vector<std::string>& args) {
    ChildProcess cli(KALVENTCTL_BIN, args, dir.Path());
    // Waiting comes first, so that stderr is read only when the program has finished writing it.
    const int code = cli.Wait();
    return {code, cli.Stderr()};
}

// One way to ask for an encoding, and the encoding the file must then have.
struct ExportCase {
    const char* name;
    // Appended after the file name; empty to test the command's default.
    std::vector<std::string> options;
    LanguageFileEncoding encoding;
};

class TextsExportTest : public ::testing::TestWithParam<ExportCase> {};

TEST_P(TextsExportTest, WritesTheLanguageFileTheReaderTakes) {
    const ExportCase& c = GetParam();
    TempDir dir;
    const auto file = dir.Path() / "Language.txt";
    std::vector<std::string> args{"texts", "export", file.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult run = Kalventctl(dir, args);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;

    // The expected bytes come from the writer called directly on a new TextStore, so the command
    // must produce exactly what the library does for the built-in texts.
    std::vector<std::byte> expected;
    std::string error;
    ASSERT_TRUE(MakeLanguageFile(TextStore(), c.encoding, expected, error)) << error;
    EXPECT_EQ(ReadAll(file), expected);
    // Only the file itself is left: it was written beside and renamed into place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);  // + .out, .err

    // A new TextStore already holds the built-in texts, so the two lookups show that loading the
    // exported file left them as they were. The empty message list shows that Load had nothing to
    // report to the operator.
    test::RecordingOperator op;
    TextStore texts;
    texts.Load(file, op);
    EXPECT_TRUE(op.Messages().empty());
    EXPECT_EQ(texts.Get(SqlText::CreateLocalFile), TextStore().Get(SqlText::CreateLocalFile));
    EXPECT_EQ(texts.Get(MainText::TimeGrid), TextStore().Get(MainText::TimeGrid));
}

// Default and Utf16 expect the same encoding, which fixes UTF-16 as the choice when no option is
// given. Latin1 passes its value after an equals sign and Utf16 as a separate argument, so both
// spellings are covered.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextsExportTest,
    ::testing::Values(ExportCase{"Default", {}, LanguageFileEncoding::Utf16},
                      ExportCase{"Utf16", {"--encoding", "utf16"}, LanguageFileEncoding::Utf16},
                      ExportCase{"Latin1", {"--encoding=latin1"}, LanguageFileEncoding::Latin1}),
    [](const ::testing::TestParamInfo<ExportCase>& param) { return std::string(param.param.name); });

TEST(TextsExportCommandTest, AnExistingFileIsReplacedOnlyWithForce) {
    TempDir dir;
    const auto file = dir.Path() / "Language.txt";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the command starts.
    std::ofstream(file) << "a translator's work";
    // The refusal ends with code 1, unlike wrong use of the command line, which ends with 2 in the
    // tests below.
    const CliResult refused = Kalventctl(dir, {"texts", "export", file.string()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("exists"), std::string::npos) << refused.err;
    {
        // Closed before the forced export: on Windows an open stream shares no delete access,
        // so it would keep the file from being replaced.
        std::ifstream in(file);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "a translator's work");
    }

    // The forced run also changes the encoding, and the comparison below covers the whole file, so
    // nothing of the old text may remain.
    const CliResult forced =
        Kalventctl(dir, {"texts", "export", file.string(), "--force", "--encoding", "latin1"});
    ASSERT_EQ(forced.code, 0) << forced.err;
    std::vector<std::byte> expected;
    std::string error;
    ASSERT_TRUE(MakeLanguageFile(TextStore(), LanguageFileEncoding::Latin1, expected, error));
    EXPECT_EQ(ReadAll(file), expected);
}

// A wrong command line and a part of the message that stderr must contain.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class TextsUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(TextsUsageTest, WrongUseWritesNothing) {
    const UsageCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> args = c.args;
    // The cases are built before any temporary folder exists, so they carry the word FILE as a
    // placeholder. It is replaced here in a copy, because the parameter is const; other arguments,
    // such as other.txt, pass unchanged.
    for (auto& a : args) {
        if (a == "FILE")
            a = (dir.Path() / "Language.txt").string();
    }
    const CliResult run = Kalventctl(dir, args);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Language.txt"));
}

// EncodingWithoutValue puts the option last, so no argument follows that could be taken as its
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextsUsageTest,
    ::testing::Values(
        UsageCase{"NoFile", {"texts", "export"}, "FILE is required"},
        UsageCase{"BadEncoding", {"texts", "export", "FILE", "--encoding", "utf8"}, "utf16 or latin1"},
        UsageCase{
            "EncodingWithoutValue", {"texts", "export", "FILE", "--encoding"}, "--encoding: 1 required"},
        UsageCase{"UnknownOption", {"texts", "export", "FILE", "--bom"}, "not expected: --bom"},
        UsageCase{"TwoFiles", {"texts", "export", "FILE", "other.txt"}, "not expected: other.txt"},
        UsageCase{"UnknownSubcommand", {"texts", "import", "FILE"}, "A subcommand is required"}),
    [](const ::testing::TestParamInfo<UsageCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kalvent
