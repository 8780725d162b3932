// kalventctl program init/show as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FreshProgramFiles.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

// Runs kalventctl's program commands in child processes and judges them by exit code, standard
// output and the bytes of the files they leave. Ctl puts a data root inside the test's own
// temporary folder in front of the arguments, so the runs of one test share it and separate tests
// do not. A show test first lets init make its file, and may then change the bytes on disk before
// the next show. Exit code 1 is expected for a refused file or name, 2 for an unusable command
// line.
struct CtlResult {
    int code;
    std::string out;
};

// Blocks until the child has ended, then takes its output, so a file the command wrote is complete
// when this returns.
CtlResult Ctl(const test::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-root", (dir.Path() / "root").string()});
    test::ChildProcess ctl(KALVENTCTL_BIN, args, dir.Path());
    const int code = ctl.Wait();
    return {code, ctl.Stdout()};
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProgramCommand, InitWritesByteExactFreshFiles) {
    test::TempDir dir;
    const std::string f = (dir.Path() / "x").string();
    ASSERT_EQ(Ctl(dir, {"program", "init", "--model", "4700", f + ".PRG"}).code, 0);
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both binary files on a
    // mismatch.
    EXPECT_TRUE(ReadAll(f + ".PRG") == test::FreshLargeFile());
    ASSERT_EQ(Ctl(dir, {"program", "init", "--model", "4700klima", f + ".PRGk"}).code, 0);
    EXPECT_TRUE(ReadAll(f + ".PRGk") == test::FreshLargeFile());
    // The three rounds write to the same path, so from the second on init must also replace an
    // existing file.
    for (int type : {16, 17, 21}) {
        ASSERT_EQ(
            Ctl(dir, {"program", "init", "--model", "2700", "--type", std::to_string(type), f + ".PG1"}).code,
            0);
        EXPECT_TRUE(ReadAll(f + ".PG1") == test::FreshSmallFile(type)) << type;
    }
    // Without --type the result must equal that of type 16.
    ASSERT_EQ(Ctl(dir, {"program", "init", "--model", "2700", f + "2.PG1"}).code, 0);
    EXPECT_TRUE(ReadAll(f + "2.PG1") == test::FreshSmallFile(16));
}

TEST(ProgramCommand, InitRefusesBadArgumentsAndReservedNames) {
    test::TempDir dir;
    const std::string f = (dir.Path() / "PROGRAM3.PRG").string();
    EXPECT_EQ(Ctl(dir, {"program", "init", "--model", "4700", f}).code, 1);
    EXPECT_FALSE(std::filesystem::exists(f));
    EXPECT_EQ(
        Ctl(dir, {"program", "init", "--model", "2700", "--type", "9", (dir.Path() / "a.PG1").string()}).code,
        2);
    EXPECT_EQ(
        Ctl(dir, {"program", "init", "--model", "4700", "--type", "17", (dir.Path() / "a.PRG").string()})
            .code,
        2);
    EXPECT_EQ(Ctl(dir, {"program", "init", "--model", "5700", "a"}).code, 2);
}

TEST(ProgramCommand, ShowListsProgramsAndStepRows) {
    test::TempDir dir;
    const std::string f = (dir.Path() / "s.PG1").string();
    ASSERT_EQ(Ctl(dir, {"program", "init", "--model", "2700", "--type", "17", f}).code, 0);
    CtlResult list = Ctl(dir, {"program", "show", f, "--model", "2700"});
    ASSERT_EQ(list.code, 0);
    // One line for each of the programs 1 to 99.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 99);
    EXPECT_EQ(list.out.substr(0, list.out.find('\n')), "1\t***                      \t9");

    CtlResult rows = Ctl(
        dir, {"program", "show", f, "--model", "2700", "--program", "99", "--group", "1", "--fahrenheit"});
    ASSERT_EQ(rows.code, 0);
    EXPECT_EQ(std::count(rows.out.begin(), rows.out.end(), '\n'), 4);
    std::string first = rows.out.substr(0, rows.out.find('\n'));
    EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 10);
    // 122 F is 50 C (50 * 9 / 5 + 32), while the zero columns stay 0 and do not become 32. If the
    // "\t3 - " column were missing, substr would return the whole line and the comparison would
    // fail.
    EXPECT_EQ(first.substr(0, first.find("\t3 - ")), "1\t122\t0\t0\t00:20\t0");

    // A cut file is refused, not shown.
    std::filesystem::resize_file(f, 60000);
    EXPECT_EQ(Ctl(dir, {"program", "show", f, "--model", "2700"}).code, 1);
}

TEST(ProgramCommand, ShowPrintsControlCharactersOfNamesAsQuestionMarks) {
    test::TempDir dir;
    const std::string f = (dir.Path() / "n.PRG").string();
    ASSERT_EQ(Ctl(dir, {"program", "init", "--model", "4700", f}).code, 0);
    {
        // Program 1's name: an escape sequence, a tab, a C1 control and a line feed.
        std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
        // The literal is split after \x9b because a hex escape takes in every hex digit that
        // follows: "\x9b31" would be one escape, too large for a char.
        const std::string name =
            "\x1b[2JA\tB\x9b"
            "31mC\nD";
        file.seekp(58300 + 25);
        file.write(name.data(), static_cast<std::streamsize>(name.size()));
    }
    CtlResult list = Ctl(dir, {"program", "show", f, "--model", "4700"});
    ASSERT_EQ(list.code, 0);
    // A line feed let through from the name would make this 100.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 99);
    EXPECT_EQ(list.out.find('\x1b'), std::string::npos);
    const std::string first = list.out.substr(0, list.out.find('\n'));
    // The name's 14 bytes give 14 characters: only the four control bytes become '?', and the
    // printable rest of the escape sequence, "[2J", stays.
    EXPECT_EQ(first.substr(0, 16), "1\t?[2JA?B?31mC?D");
    EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 2);
}

}  // namespace
}  // namespace kalvent
