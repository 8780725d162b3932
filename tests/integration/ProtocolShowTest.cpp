// kalventctl protocol show on a protocol the recorder wrote.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "plant/SettingsFiles.h"
#include "protocols/ProtocolReader.h"
#include "protocols/ProtocolRecorder.h"
#include "support/ChildProcess.h"
#include "support/Sanitizers.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

struct CliRun {
    int code = -1;
    std::vector<std::string> lines;
};

CliRun Kalventctl(const std::filesystem::path& outputFolder, const std::vector<std::string>& args) {
    test::ChildProcess cli(KALVENTCTL_BIN, args, outputFolder);
    CliRun run;
    run.code = cli.Wait();
    std::istringstream in(cli.Stdout());
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    return run;
}

std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string col; std::getline(in, col, '\t');)
        out.push_back(col);
    return out;
}

class ProtocolShowTest : public ::testing::Test {
  protected:
    ProtocolShowTest() {
        CreateFolderTree(ctx().paths);
        InstallationEntry entry;
        entry.installationType = 1;
        entry.ipOctet = 101;
        entry.controllerAddress = 1;
        ctx().table.SetEntry(0, entry);
        StatusRecord s;
        s.programState = 3;
        s.programNumber = 4;
        s.stepNumber = 1;
        s.controllerVariant = 1;
        s.analogValue[0] = 7250;  // 73 C = 163 F
        s.chamberSetpoint = 0;    // stays 0
        s.coreSetpoint = 6000;    // 60 C = 140 F
        s.analogValue[4] = 4449;  // 44 C = 111 F
        s.deltaT = 0;
        for (int m = 1; m <= 23; ++m) {
            s.stepMinutes = static_cast<std::uint8_t>(m);
            ctx().Record(0).status.Store(s);
            prot.Tick(0);
        }
        path = prot.OpenProtocolPath(0);
    }
    Context& ctx() { return *tc.ctx; }
    CliRun Kalventctl(const std::vector<std::string>& args) {
        return kalvent::Kalventctl(tc.dir.Path(), args);
    }

    test::TestContext tc;
    ProtocolRecorder prot{*tc.ctx};
    std::filesystem::path path;
};

TEST_F(ProtocolShowTest, GridFiveShowsTheHeadAndTheGridLines) {
    ASSERT_EQ(prot.LineCounter(0), 23);
    CliRun run = Kalventctl({"protocol", "show", path.string(), "--grid", "5"});
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 11u);
    EXPECT_EQ(run.lines[1].substr(0, 2), "1\t");
    EXPECT_EQ(run.lines[2], "Batch: 0\tProd.: 0");
    EXPECT_EQ(run.lines[3], "");
    std::vector<std::string> minutes;
    for (std::size_t k = 5; k < run.lines.size(); ++k)
        minutes.push_back(Columns(run.lines[k])[0]);
    EXPECT_EQ(minutes,
              (std::vector<std::string>{"     1", "     6", "    11", "    16", "    21", "    23"}));
    auto cols = Columns(run.lines[5]);
    EXPECT_EQ(cols[2], "73");
    EXPECT_EQ(cols[6], "44");
}

TEST_F(ProtocolShowTest, FahrenheitConvertsTheTemperatureColumns) {
    // A bare file name is found below the data root.
    CliRun run = Kalventctl({"--data-root", ctx().paths.Root().string(), "protocol", "show",
                             path.filename().string(), "--grid=20", "--fahrenheit"});
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 8u);  // minutes 1, 21, 23
    auto cols = Columns(run.lines[7]);
    ASSERT_GE(cols.size(), 16u);
    EXPECT_EQ(cols[0], "    23");
    EXPECT_EQ(cols[2], "163");   // Ka-Ist
    EXPECT_EQ(cols[3], "0");     // Ka-Soll 0 stays
    EXPECT_EQ(cols[6], "111");   // Ke-Ist
    EXPECT_EQ(cols[7], "140");   // Ke-Soll
    EXPECT_EQ(cols[8], "0");     // Delta-T 0 stays
    EXPECT_EQ(cols[10], " 32");  // RE1-Ist 0 is converted
}

TEST_F(ProtocolShowTest, BadUseIsRefused) {
    EXPECT_EQ(Kalventctl({"protocol", "show", path.string(), "--grid", "0"}).code, 2);
    EXPECT_EQ(Kalventctl({"protocol", "show", path.string(), "--grid", "21"}).code, 2);
    EXPECT_EQ(Kalventctl({"protocol", "show"}).code, 2);
    EXPECT_EQ(Kalventctl({"protocol", "show", "/nonexistent/E1_x.XLS"}).code, 1);
    CliRun help = Kalventctl({"protocol", "show", "--help"});
    EXPECT_EQ(help.code, 0);
    bool listed = false;
    for (const auto& line : help.lines)
        listed = listed || line.find("--grid") != std::string::npos;
    EXPECT_TRUE(listed);
}

#ifndef _WIN32  // the address-space limit is set by the POSIX shell
// A protocol is shown line by line: a file of millions of lines needs no more memory than a
// short one. Here 16 million empty lines between two data lines, under an address-space limit
// of 256 MB; holding the lines took over a gigabyte.
TEST_F(ProtocolShowTest, MillionsOfLinesAreShownInLittleMemory) {
    // The sanitizers reserve terabytes of address space and cannot run under the limit.
    if (test::kUnderAddressSanitizer || test::kUnderThreadSanitizer)
        GTEST_SKIP() << "address-space limit not usable under a sanitizer";
    ProtocolFileLines file;
    ASSERT_TRUE(ReadProtocolFile(path, file));
    const auto big = path.parent_path() / "E1_020202_000000.XLS";
    {
        std::ofstream out(big, std::ios::binary);
        for (std::size_t k = 0; k < 6; ++k)  // head and minute 1
            out << file.lines[k] << "\r\n";
        const std::string empty(1 << 20, '\n');
        for (int k = 0; k < 16; ++k)
            out << empty;
        out << file.lines[11] << "\r\n";  // minute 7, the last
    }
    const std::string command = "ulimit -v 262144 && exec " + std::string(KALVENTCTL_BIN) +
                                " protocol show " + big.string() + " --grid 5";
    test::ChildProcess cli("/bin/sh", {"-c", command}, ctx().paths.Root());
    ASSERT_EQ(cli.Wait(std::chrono::seconds(60)), 0) << cli.Stderr();
    // Head, minute 1, the empty lines and minute 7, nothing lost: read back from the end.
    const std::string out = cli.Stdout();
    std::size_t lines = 0;
    for (char c : out)
        lines += c == '\n';
    EXPECT_EQ(lines, 5u + 1u + 16u * (1u << 20) + 1u);
    const std::size_t lastStart = out.rfind('\n', out.size() - 2) + 1;
    EXPECT_EQ(out.substr(lastStart, 7), "     7\t");
}
#endif  // !_WIN32

}  // namespace
}  // namespace kalvent
