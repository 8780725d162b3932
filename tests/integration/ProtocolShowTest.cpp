// kalventctl protocol show on a protocol the recorder wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "core/SettingsFiles.h"
#include "protocols/CProt.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

struct CliRun {
    int status = -1;
    std::vector<std::string> lines;
};

CliRun Kalventctl(const std::string& args) {
    CliRun run;
    const std::string command = std::string(KALVENTCTL_BIN) + " " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    run.status = ::pclose(pipe);
    std::istringstream in(out);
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

    test::TestContext tc;
    CProt prot{*tc.ctx};
    std::filesystem::path path;
};

TEST_F(ProtocolShowTest, GridFiveShowsTheHeadAndTheGridLines) {
    ASSERT_EQ(prot.LineCounter(0), 23);
    CliRun run = Kalventctl("protocol show " + path.string() + " --grid 5");
    ASSERT_EQ(run.status, 0);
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
    CliRun run = Kalventctl("--data-root " + ctx().paths.Root().string() + " protocol show " +
                            path.filename().string() + " --grid=20 --fahrenheit");
    ASSERT_EQ(run.status, 0);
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
    EXPECT_EQ(WEXITSTATUS(Kalventctl("protocol show " + path.string() + " --grid 0").status), 2);
    EXPECT_EQ(WEXITSTATUS(Kalventctl("protocol show " + path.string() + " --grid 21").status), 2);
    EXPECT_EQ(WEXITSTATUS(Kalventctl("protocol show").status), 2);
    EXPECT_EQ(WEXITSTATUS(Kalventctl("protocol show /nonexistent/E1_x.XLS").status), 1);
    CliRun help = Kalventctl("--help");
    EXPECT_EQ(WEXITSTATUS(help.status), 0);
    bool listed = false;
    for (const auto& line : help.lines)
        listed = listed || line.find("protocol show FILE") != std::string::npos;
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace kalvent
