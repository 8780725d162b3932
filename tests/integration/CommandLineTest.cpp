// The command lines of kalventctl and tokasim as a technician uses them: --help on every command,
// and "--opt=value" and "--opt value" alike.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestPorts.h"

namespace kalvent {
namespace {

// What one program run leaves behind. The defaulted comparison covers the exit code and both
// output streams, so two runs count as equal only if all three match.
struct Outcome {
    int code;
    std::string out;
    std::string err;
    bool operator==(const Outcome&) const = default;
};

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string and no error, so a missing file and an empty one look alike to the callers.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CommandLine : public ::testing::Test {
  protected:
    // The installation table is written by tokasim itself, into a CFG folder made beforehand. If
    // that run fails, the fatal assertion keeps the test body from starting without a table.
    void SetUp() override {
        root = dir.Path() / "Kalvent";
        std::filesystem::create_directories(root / "CFG");
        // Installation 1 in the table; no controller answers on these ports.
        ASSERT_EQ(Tokasim({"--controller=1,4700,direct",
                           "--write-table=" + (root / "CFG" / "SysParameter.dat").string()})
                      .code,
                  0);
    }
    // Waits up to 20 seconds for the program to end and reads its streams only afterwards, so that
    // the output is complete.
    Outcome Start(const std::string& program, const std::vector<std::string>& args) {
        test::ChildProcess child(program, args, dir.Path());
        const int code = child.Wait(std::chrono::seconds(20));
        return {code, child.Stdout(), child.Stderr()};
    }
    Outcome Tokasim(const std::vector<std::string>& args) { return Start(TOKASIM_BIN, args); }
    // Puts the global options ahead of the caller's words, so a test names just the command and
    // its own options. The globals themselves mix "--opt=value" and "--opt value".
    Outcome Ctl(const std::vector<std::string>& args) {
        std::vector<std::string> all{
            "--data-root=" + root.string(),       "--network", "127.0.48", "--bind=127.0.0.1", "--port-base",
            std::to_string(test::TestPort(29900))};
        all.insert(all.end(), args.begin(), args.end());
        return Start(KALVENTCTL_BIN, all);
    }
    // These files lie beside the data root, not in it; tests that need a file under the root build
    // its path from root.
    std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }

    test::TempDir dir;
    std::filesystem::path root;
};

TEST_F(CommandLine, EveryCommandAnswersHelpWithItsOwnOptions) {
    struct Case {
        std::vector<std::string> command;
        std::vector<std::string> shows;
    };
    // The first case has no command words and asks kalventctl itself for help. The words in shows
    // are looked for anywhere in the output, so an option that is not listed here does not fail
    // the test.
    const Case cases[] = {
        {{}, {"protocol", "program", "params", "--data-root", "KALVENT_PORT_BASE"}},
        {{"protocol"}, {"show"}},
        {{"protocol", "show"}, {"FILE", "--grid", "--fahrenheit"}},
        {{"program"}, {"init", "show", "upload", "download"}},
        {{"program", "init"}, {"--model", "--type", "FILE"}},
        {{"program", "show"}, {"--model", "--program", "--group", "--fahrenheit"}},
        {{"program", "upload"}, {"--installation", "--model", "--out"}},
        {{"program", "download"}, {"--installation", "--model", "FILE"}},
        {{"params"}, {"show", "init", "set", "read", "write"}},
        {{"params", "show"}, {"--installation", "--set"}},
        {{"params", "init"}, {"--installation", "--set"}},
        {{"params", "set"}, {"--installation", "--set", "--row", "VALUE"}},
        {{"params", "read"}, {"--installation", "--set", "--timeout"}},
        {{"params", "write"}, {"--installation", "--set", "--timeout"}},
        {{"texts"}, {"export"}},
        {{"texts", "export"}, {"FILE", "--encoding", "--force"}},
        {{"db"}, {"rebuild", "find"}},
        {{"db", "rebuild"}, {"--db"}},
        {{"db", "find"}, {"--installation", "--from", "--to", "--program", "--batch", "--product", "--db"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.command;
        args.push_back("--help");
        Outcome run = Ctl(args);
        // Rebuilds the command as typed: {"params", "set"} gives "kalventctl params set", and the
        // output must hold "Usage: kalventctl params set ". The blank at the end makes sure that
        // the last word is complete.
        std::string name = "kalventctl";
        for (const auto& word : c.command)
            name += " " + word;
        EXPECT_EQ(run.code, 0) << name;
        EXPECT_NE(run.out.find("Usage: " + name + " "), std::string::npos) << run.out;
        for (const auto& option : c.shows)
            EXPECT_NE(run.out.find(option), std::string::npos) << name << ": " << option;
    }
    // For the other two programs just the exit code is checked, not the text.
    EXPECT_EQ(Tokasim({"--help"}).code, 0);
    EXPECT_EQ(Start(KALVENT2_BIN, {"--help"}).code, 0);
}

TEST_F(CommandLine, EqualsSignAndBlankGiveTheSameResult) {
    // Each case once as "--opt=value", once as "--opt value"; a file the command writes is compared
    // as well as its output and exit code.
    struct Case {
        std::vector<std::string> joined;
        std::vector<std::string> spaced;
        std::string written;  // file the command writes, or empty
    };
    const std::string prg = Path("a.PG1");
    const std::string protocol = Path("E1_121226_101500.XLS");
    {
        // The block closes the stream, so the protocol is completely on disk before the first
        // command reads it. It holds twelve minute lines, numbered 1 to 12.
        std::ofstream out(protocol, std::ios::binary);
        out << "Anlage\tCharge\r\n1\t7\r\n\r\n\r\nMinute\tSchritt\r\n";
        for (int m = 1; m <= 12; ++m) {
            out << "     " << m << "\t1\t20\t0\t50\t0\t10\t0\t0\t0\t0\t0\t0\t0\t0:0\tKochen\r\n";
        }
    }
    const std::string mparameter = (root / "CFG" / "MParameter.dat").string();
    // The order matters, because all cases share one directory. The first writes a.PG1, which the
    // later show and download cases name as their input; likewise "params init" comes before the
    // cases that set and show values. Each case leaves the file as its second run wrote it.
    const Case cases[] = {
        {{"program", "init", "--model=2700", "--type=17", prg},
         {"program", "init", "--model", "2700", "--type", "17", prg},
         prg},
        {{"program", "show", prg, "--model=2700", "--program=99", "--group=1"},
         {"program", "show", prg, "--model", "2700", "--program", "99", "--group", "1"},
         {}},
        {{"protocol", "show", protocol, "--grid=3"}, {"protocol", "show", protocol, "--grid", "3"}, {}},
        {{"texts", "export", "--encoding=latin1", Path("Language.txt")},
         {"texts", "export", "--encoding", "latin1", Path("Language.txt")},
         Path("Language.txt")},
        {{"params", "init", "--installation=1", "--set=calib"},
         {"params", "init", "--installation", "1", "--set", "calib"},
         mparameter},
        {{"params", "set", "--installation=1", "--set=inst", "--row=7", "180"},
         {"params", "set", "--installation", "1", "--set", "inst", "--row", "7", "180"},
         mparameter},
        {{"params", "show", "--installation=1", "--set=inst"},
         {"params", "show", "--installation", "1", "--set", "inst"},
         {}},
        // Nobody answers: the same error either way.
        {{"params", "read", "--installation=1", "--set=relay", "--timeout=0.5"},
         {"params", "read", "--installation", "1", "--set", "relay", "--timeout", "0.5"},
         {}},
        {{"params", "write", "--installation=1", "--set=relay", "--timeout=0.5"},
         {"params", "write", "--installation", "1", "--set", "relay", "--timeout", "0.5"},
         {}},
        {{"program", "upload", "--installation=1", "--model=4700", "--out=" + Path("u.PRG")},
         {"program", "upload", "--installation", "1", "--model", "4700", "--out", Path("u.PRG")},
         Path("u.PRG")},
        {{"program", "download", "--installation=1", "--model=2700", prg},
         {"program", "download", "--installation", "1", "--model", "2700", prg},
         {}},
        // A usage error is the same error.
        {{"program", "show", prg, "--model=2700", "--program=100"},
         {"program", "show", prg, "--model", "2700", "--program", "100"},
         {}},
    };
    for (const Case& c : cases) {
        // Both runs start from the same file.
        const bool existed = !c.written.empty() && std::filesystem::exists(c.written);
        // The bytes are kept from before the first run, because a command such as "params set"
        // changes a file that is already there.
        const std::string before = existed ? ReadAll(c.written) : "";
        Outcome joined = Ctl(c.joined);
        // If the command failed and wrote nothing, as an upload without a controller may, this is
        // the empty string, and the second run must leave nothing readable either.
        const std::string afterJoined = c.written.empty() ? "" : ReadAll(c.written);
        // Three ways back to the starting point: a file that was there gets its old bytes, a file
        // that was not there is removed, and a case without a file needs nothing. In the first
        // case a.PG1 does not exist yet, so it is removed between the runs.
        if (existed) {
            // The temporary stream is closed at the end of this statement, so the old bytes are on
            // disk before the second run starts.
            std::ofstream(c.written, std::ios::binary | std::ios::trunc) << before;
        } else if (!c.written.empty()) {
            // Does not throw if the first run wrote no file.
            std::filesystem::remove(c.written);
        }
        Outcome spaced = Ctl(c.spaced);
        std::string name;
        for (const auto& word : c.spaced)
            name += word + " ";
        // Outcome has no printer for the test framework, so both error texts are added to the
        // message by hand.
        EXPECT_EQ(joined, spaced) << name << "\n" << joined.err << "\n" << spaced.err;
        if (!c.written.empty()) {
            // Compared as a plain truth value, so a failure prints the command and not the
            // contents of two files.
            EXPECT_TRUE(ReadAll(c.written) == afterJoined) << name;
        }
    }
}

// Each command line holds one value that must be refused: installations 25 and 0 lie on either
// side of the range, the others are an unknown model, an unknown set, a grid and a time-out. The
// files x and x.PRG are never created here; the expected error is about the option.
TEST_F(CommandLine, RangesAndChoicesAreCheckedByTheParserInOneWording) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"params", "show", "--installation=25", "--set=inst"},
             {"program", "upload", "--installation", "0", "--model", "4700", "--out", Path("x.PRG")},
             {"program", "show", Path("x"), "--model", "4800"},
             {"params", "show", "--installation=1", "--set=all"},
             {"protocol", "show", Path("x"), "--grid=21"},
             {"params", "read", "--installation=1", "--set=inst", "--timeout=700"},
         }) {
        Outcome run = Ctl(args);
        EXPECT_EQ(run.code, 2) << args[0] << " " << args[1];
        // Searching backwards from position 0 can match at the very start only, so this checks
        // that the text begins with the program's name.
        EXPECT_EQ(run.err.rfind("kalventctl: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Run with --help for more information."), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

}  // namespace
}  // namespace kalvent
