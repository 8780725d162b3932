// The batch recorder behind the real link, against a simulated plant on loopback.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "core/SettingsFiles.h"
#include "link/ChannelTransport.h"
#include "link/Supervisor.h"
#include "platform/FileIo.h"
#include "protocols/CProt.h"
#include "protocols/ProtocolFormat.h"
#include "protocols/ProtocolLine.h"
#include "protocols/ProtocolReader.h"
#include "sim/SimPlant.h"
#include "support/TestContext.h"

extern char** environ;

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// This file's ports: 25300 (in-process link), 25400 (kalvent2 process).
constexpr int kLinkPortBase = 25300;
constexpr int kProcessPortBase = 25400;
constexpr int kProgram = 5;

std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// One step slot of the 4700 program memory with its check bytes: program, function, minutes,
// hours, chamber, core, humidity, Delta-T, advance and mode flags, shower flags.
void PutSlot(SimMemory& m, int slot, std::array<std::uint8_t, 10> bytes) {
    std::uint8_t sum = 0;
    for (std::size_t k = 0; k < 10; ++k) {
        m.slots4700[static_cast<std::size_t>(12 * slot) + k] = bytes[k];
        sum = static_cast<std::uint8_t>(sum + bytes[k]);
    }
    m.slots4700[static_cast<std::size_t>(12 * slot + 10)] = sum;
    m.slots4700[static_cast<std::size_t>(12 * slot + 11)] = static_cast<std::uint8_t>(0 - sum);
}

void SetProgram(SimMemory& m, int program, int first, const std::vector<int>& slots) {
    m.headers4700[static_cast<std::size_t>(8 * program)] = static_cast<std::uint8_t>(slots.size());
    m.headers4700[static_cast<std::size_t>(8 * program + 2)] = static_cast<std::uint8_t>(first);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        m.order4700[2 * (static_cast<std::size_t>(first) + s)] = static_cast<std::uint8_t>(slots[s] & 0xFF);
        m.order4700[2 * (static_cast<std::size_t>(first) + s) + 1] = static_cast<std::uint8_t>(slots[s] >> 8);
    }
}

SimConfig Plant(int portBase, double timeScale) {
    SimConfig config;
    config.network = "127.0.48";
    config.portBase = portBase;
    config.timeScale = timeScale;
    ControllerDef c;
    c.installation = 1;
    c.model = SimModel::Toka4700;
    c.variant = 1;
    c.chamber = 20;
    c.core = 10;
    config.controllers.push_back(c);
    return config;
}

// Program 5: three minutes of function 3 at 20 degrees and 40 %, then two minutes of function 7
// at 20 degrees with Delta-T 15 in Delta-T mode.
void LoadProgram(SimPlant& plant) {
    ASSERT_TRUE(plant.WithController(1, [](SimController& c) {
        PutSlot(c.Memory(), 300, {kProgram, 3, 3, 0, 20, 0, 40, 0, 0x00, 0});
        PutSlot(c.Memory(), 301, {kProgram, 7, 2, 0, 20, 0, 0, 15, 0x10, 0});
        SetProgram(c.Memory(), kProgram, 100, {300, 301});
    }));
}

template <typename F>
bool WaitFor(F condition, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

void ConfigureInstallationOne(Context& ctx) {
    InstallationEntry e;
    e.installationType = 1;  // Toka 4700, type index 0
    e.interfaceType = kEthernetDirect;
    ctx.table.SetEntry(0, DeriveEntry(e, 0));
    ctx.table.DeriveInstallationKinds();
}

void WriteProgramStore(const fs::path& path, const std::string& name) {
    std::string bytes(60800, '0');
    bytes.replace(58300 + 25 * kProgram, name.size(), name);
    std::ofstream(path, std::ios::binary) << bytes;
}

class RecorderSimTest : public ::testing::Test {
  protected:
    RecorderSimTest() {
        ctx().settings.portBase = kLinkPortBase;
        CreateFolderTree(ctx().paths);
        LoadSettingsAtStart(ctx());
        ConfigureInstallationOne(ctx());
        WriteProgramStore(ctx().paths.ProgramStore(1, false), "Rohwurst Reifung         ");
    }
    Context& ctx() { return *tc.ctx; }

    test::TestContext tc;  // its clock only names the files here
    CProt prot{*tc.ctx};
    UdpTransportFactory transports;
};

TEST_F(RecorderSimTest, ProgramRunGivesOneProtocolAndTheNextStartANewOne) {
    SimPlant plant(Plant(kLinkPortBase, 60.0));  // one program minute per second
    std::string error;
    ASSERT_TRUE(plant.Start(error)) << error;
    LoadProgram(plant);
    LinkTiming timing;
    timing.beatMs = 100;
    Supervisor supervisor(ctx(), nullptr, &prot, transports, timing);
    supervisor.Start();
    ASSERT_TRUE(WaitFor(
        [&] { return ctx().Record(0).status.Load().answerCommand != 0 || plant.AnswerCount(1) > 2; }, 10s));

    ASSERT_TRUE(plant.StartProgram(1, kProgram, error)) << error;
    ASSERT_TRUE(WaitFor([&] { return !prot.OpenProtocolPath(0).empty(); }, 10s));
    const fs::path first = prot.OpenProtocolPath(0);
    const StatusRecord started = *plant.Status(1);
    ASSERT_TRUE(WaitFor([&] { return plant.Status(1)->programState == 9; }, 30s));
    ASSERT_TRUE(WaitFor([&] { return prot.OpenProtocolPath(0).empty(); }, 5s))
        << "state 9 closes the protocol";

    EXPECT_EQ(first, ctx().paths.ProtocolFolder(1) / ProtocolFileName(1, tc.clock.now));
    ProtocolFileLines file;
    ASSERT_TRUE(ReadProtocolFile(first, file));
    ASSERT_TRUE(file.lastLineComplete);
    ASSERT_GE(file.lines.size(), 5u);
    const CText& t = ctx().texts;
    EXPECT_EQ(file.lines[0], TitleLine(t.Get(Section::TxtDiag1, 0)));
    EXPECT_EQ(file.lines[1], "1\t" + ProtocolText(t.Get(Section::TxtAnlage, 0), 50) +
                                 "\t1\t12.12.2026\t10:15:00\t5\tRohwurst Reifung         ");
    EXPECT_EQ(file.lines[2], "Batch: " + std::to_string(started.batchNumber) +
                                 "\tProd.: " + std::to_string(started.productNumber));
    EXPECT_EQ(file.lines[3], "");
    EXPECT_EQ(file.lines[4], TitleLine(t.Get(Section::TxtDiag1, 1)));

    // Step 1 writes at its minutes 1 and 2, step 2 at its minute 1 (the program ends at 2:00).
    // The values are what the controller reported; the set-points and texts are the program's.
    struct Expected {
        const char* step;
        const char* time;
        int function;
        int mode;
        const char* humiditySet;
        const char* deltaT;
    };
    const Expected expected[] = {{"1", "  0:01", 3, 10, "40", "0"},
                                 {"1", "  0:02", 3, 10, "40", "0"},
                                 {"2", "  0:01", 7, 11, "0", "15"}};
    ASSERT_EQ(file.lines.size(), 5u + std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(file.lines[5 + k]);
        const auto cols = Columns(file.lines[5 + k]);
        ASSERT_EQ(cols.size(), 16u);
        EXPECT_EQ(cols[0], std::string(5, ' ') + std::to_string(k + 1));
        EXPECT_EQ(cols[1], expected[k].step);
        EXPECT_EQ(cols[3], "20");  // Ka-Soll
        EXPECT_EQ(cols[5], expected[k].humiditySet);
        EXPECT_EQ(cols[7], "0");  // Ke-Soll
        EXPECT_EQ(cols[8], expected[k].deltaT);
        EXPECT_EQ(cols[9], ProtocolText(t.Get(Section::TxtTK4Frt, expected[k].mode), 17));
        EXPECT_EQ(cols[13], ProtocolText(t.Get(Section::TxtTK4Frt, 0), 17));
        EXPECT_EQ(cols[14], expected[k].time);
        EXPECT_EQ(cols[15], ProtocolText(t.Get(Section::TxtTK4Fkt, expected[k].function), 29));
        const int chamber = std::stoi(cols[2]);
        EXPECT_GE(chamber, 18);
        EXPECT_LE(chamber, 22);
        EXPECT_LE(std::stoi(cols[4]), 100);
    }

    // The next start: a new file, the next batch counter.
    tc.clock.now.second = 30;
    // Publishes the clock change to the supervisor through the recorder's lock.
    ASSERT_TRUE(prot.OpenProtocolPath(0).empty());
    ASSERT_TRUE(plant.StartProgram(1, kProgram, error)) << error;
    ASSERT_TRUE(WaitFor([&] { return !prot.OpenProtocolPath(0).empty(); }, 10s));
    const fs::path second = prot.OpenProtocolPath(0);
    EXPECT_EQ(second.filename(), "E1_121226_101530.XLS");
    supervisor.Stop();
    EXPECT_TRUE(prot.OpenProtocolPath(0).empty()) << "the supervisor closes protocols at its end";
    ASSERT_TRUE(ReadProtocolFile(second, file));
    ASSERT_GE(file.lines.size(), 2u);
    EXPECT_EQ(Columns(file.lines[1])[2], "2");
    EXPECT_EQ(prot.BatchCounter(0), 2);
    std::vector<std::byte> counters;
    ASSERT_EQ(ReadFilePrefix(ctx().paths.BatchNumberFile(), 96, counters), ReadStatus::Ok);
    ASSERT_EQ(counters.size(), 96u);
    EXPECT_EQ(counters[0], std::byte{2});
    plant.Stop();
}

// kalvent2 --headless killed with SIGKILL in the middle of a batch: every line of the protocol
// that reached the file is whole.
TEST(RecorderKillTest, EveryLineIsCompleteAfterSigkill) {
    test::TempDir dir;
    const fs::path root = dir.Path() / "Kalvent";
    DataPaths paths(root, dir.Path() / "TOSMAN");
    for (const auto& folder : paths.FolderTree())
        MakeFolder(folder);
    InstallationTable table;
    InstallationEntry e;
    e.installationType = 1;
    table.SetEntry(0, DeriveEntry(e, 0));
    const auto block = table.ToBlock();
    ASSERT_TRUE(WriteFileDurably(paths.SysParameterFile(), std::as_bytes(std::span(block)), nullptr));

    // A long step at ten program minutes per second: a new line every second.
    SimPlant plant(Plant(kProcessPortBase, 600.0));
    std::string error;
    ASSERT_TRUE(plant.Start(error)) << error;
    ASSERT_TRUE(plant.WithController(1, [](SimController& c) {
        PutSlot(c.Memory(), 300, {kProgram, 3, 0, 5, 20, 0, 40, 0, 0x00, 0});
        SetProgram(c.Memory(), kProgram, 100, {300});
    }));
    ASSERT_TRUE(plant.StartProgram(1, kProgram, error)) << error;

    const std::string portBase = std::to_string(kProcessPortBase);
    std::vector<std::string> args{KALVENT2_BIN,  "--headless",  "--data-root",
                                  root.string(), "--lab-root",  (dir.Path() / "TOSMAN").string(),
                                  "--network",   "127.0.48",    "--bind",
                                  "127.0.0.1",   "--port-base", portBase};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, KALVENT2_BIN, nullptr, nullptr, argv.data(), environ), 0);

    const fs::path folder = paths.ProtocolFolder(1);
    auto protocol = [&]() -> fs::path {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            return entry.path();
        return {};
    };
    auto lineCount = [&] {
        ProtocolFileLines file;
        const fs::path p = protocol();
        return !p.empty() && ReadProtocolFile(p, file) ? file.lines.size() : 0u;
    };
    const bool running = WaitFor([&] { return lineCount() >= 9; }, 30s);
    // Kill between two lines or while one is being written; the test cannot choose which.
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + std::rand() % 700));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    plant.Stop();
    ASSERT_TRUE(running) << "no protocol lines were recorded";
    EXPECT_TRUE(WIFSIGNALED(status));

    std::ifstream in(protocol(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const ProtocolFileLines file = SplitProtocolLines(bytes);
    ASSERT_TRUE(file.lastLineComplete);
    ASSERT_GE(file.lines.size(), 9u);
    for (std::size_t k = 5; k < file.lines.size(); ++k) {
        SCOPED_TRACE(file.lines[k]);
        EXPECT_EQ(DataLineMinute(file.lines[k], kListLineLimit), static_cast<long long>(k - 4));
        EXPECT_EQ(file.lines[k].find('\r'), std::string::npos);
    }
    std::vector<std::byte> counters;
    ASSERT_EQ(ReadFilePrefix(paths.BatchNumberFile(), 96, counters), ReadStatus::Ok);
    ASSERT_EQ(counters.size(), 96u);
    EXPECT_EQ(counters[0], std::byte{1});
}

}  // namespace
}  // namespace kalvent
