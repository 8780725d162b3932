// The batch recorder behind the real link, against a simulated plant on loopback.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "core/ProgramFolders.h"
#include "journal/JournalChain.h"
#include "journal/KeyFile.h"
#include "journal/ProtocolSeal.h"
#include "link/ChannelTransport.h"
#include "link/Supervisor.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "platform/FileIo.h"
#include "protocols/ProtocolFormat.h"
#include "protocols/ProtocolLine.h"
#include "protocols/ProtocolReader.h"
#include "protocols/ProtocolRecorder.h"
#include "sim/SimPlant.h"
#include "support/ChildProcess.h"
#include "support/HeadlessSimProcesses.h"
#include "support/RunCommand.h"
#include "support/TestContext.h"
#include "texts/InstallationTexts.h"
#include "texts/ProtocolTitleTexts.h"
#include "texts/StepAdvanceTexts.h"
#include "texts/StepFunctionTexts.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// This file's ports: 25300 and 43300 (in-process link), 25400, 29400, 29450, 36200, 43000, 43100
// and 43200 (kalvent2 processes).
constexpr int kLinkPortBase = 25300;
constexpr int kSameSecondPortBase = 43300;
constexpr int kKillRestartPortBase = 43000;
constexpr int kStopRestartPortBase = 43100;
constexpr int kEndedMeanwhilePortBase = 43200;
constexpr int kProcessPortBase = 25400;
constexpr int kFolderPortBase = 29400;
constexpr int kFullDiskPortBase = 29450;
constexpr int kSealPortBase = 36200;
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

    // Starts the plant with program 5 and the link on it at ten beats a second; true once the
    // controller answers.
    bool StartPlantAndLink(SimPlant& plant, std::unique_ptr<Supervisor>& supervisor, std::string& error) {
        if (!plant.Start(error))
            return false;
        LoadProgram(plant);
        LinkTiming timing;
        timing.beatMs = 100;
        supervisor = std::make_unique<Supervisor>(ctx(), nullptr, &prot, transports, timing);
        supervisor->Start();
        return WaitFor([&] { return plant.AnswerCount(1) > 2; }, 10s);
    }

    test::TestContext tc;  // its clock only names the files here
    ProtocolRecorder prot{*tc.ctx};
    UdpTransportFactory transports;
};

TEST_F(RecorderSimTest, ProgramRunGivesOneProtocolAndTheNextStartANewOne) {
    SimPlant plant(Plant(kLinkPortBase, 60.0));  // one program minute per second
    std::string error;
    std::unique_ptr<Supervisor> link;
    ASSERT_TRUE(StartPlantAndLink(plant, link, error)) << error;
    Supervisor& supervisor = *link;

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
    const TextStore& t = ctx().texts;
    EXPECT_EQ(file.lines[0], TitleLine(t.Get(ProtocolTitleText::HeadTitles)));
    EXPECT_EQ(file.lines[1], "1\t" + ProtocolText(t.Get(InstallationTypeText(0)), 50) +
                                 "\t1\t12.12.2026\t10:15:00\t5\tRohwurst Reifung         ");
    EXPECT_EQ(file.lines[2], "Batch: " + std::to_string(started.batchNumber) +
                                 "\tProd.: " + std::to_string(started.productNumber));
    EXPECT_EQ(file.lines[3], "");
    EXPECT_EQ(file.lines[4], TitleLine(t.Get(ProtocolTitleText::ColumnTitles)));

    // Step 1 writes at its minutes 1 and 2, step 2 at its minute 1 (the program ends at 2:00).
    // The values are what the controller reported; the set-points and texts are the program's.
    struct Expected {
        const char* step;
        const char* time;
        int function;
        AdvanceText deltaMode;
        const char* humiditySet;
        const char* deltaT;
    };
    const Expected expected[] = {{"1", "  0:01", 3, AdvanceText::NoDeltaMode, "40", "0"},
                                 {"1", "  0:02", 3, AdvanceText::NoDeltaMode, "40", "0"},
                                 {"2", "  0:01", 7, AdvanceText::DeltaT, "0", "15"}};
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
        EXPECT_EQ(cols[9], ProtocolText(t.Get(expected[k].deltaMode), 17));
        EXPECT_EQ(cols[13], ProtocolText(t.Get(AdvanceText::TimeDependent), 17));
        EXPECT_EQ(cols[14], expected[k].time);
        EXPECT_EQ(cols[15],
                  ProtocolText(FunctionRowText(t, kToka4700Functions, 0, expected[k].function), 29));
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

// The controller's program ends and starts again within the second its protocol was opened in
// (the clock here stands still): the second batch gets a file of its own, one second later in
// its name, and neither file holds the other's lines.
TEST_F(RecorderSimTest, TwoStartsInOneSecondGiveTwoProtocols) {
    ctx().settings.portBase = kSameSecondPortBase;
    SimPlant plant(Plant(kSameSecondPortBase, 60.0));
    std::string error;
    std::unique_ptr<Supervisor> supervisor;
    ASSERT_TRUE(StartPlantAndLink(plant, supervisor, error)) << error;

    ASSERT_TRUE(plant.StartProgram(1, kProgram, error)) << error;
    ASSERT_TRUE(WaitFor([&] { return !prot.OpenProtocolPath(0).empty(); }, 10s));
    ASSERT_TRUE(plant.StopProgram(1, error)) << error;
    ASSERT_TRUE(WaitFor([&] { return prot.OpenProtocolPath(0).empty(); }, 10s));
    ASSERT_TRUE(plant.StartProgram(1, kProgram, error)) << error;
    ASSERT_TRUE(WaitFor([&] { return !prot.OpenProtocolPath(0).empty(); }, 10s));
    const fs::path second = prot.OpenProtocolPath(0);
    supervisor->Stop();
    plant.Stop();

    const fs::path first = ctx().paths.ProtocolFolder(1) / "E1_121226_101500.XLS";
    EXPECT_EQ(second, ctx().paths.ProtocolFolder(1) / "E1_121226_101501.XLS");
    for (const auto& [path, counter] : {std::pair{first, "1"}, std::pair{second, "2"}}) {
        ProtocolFileLines file;
        ASSERT_TRUE(ReadProtocolFile(path, file));
        ASSERT_GE(file.lines.size(), 5u) << path;
        EXPECT_EQ(Columns(file.lines[1])[2], counter);
        EXPECT_EQ(Columns(file.lines[1])[4], "10:15:00");
        for (std::size_t k = 5; k < file.lines.size(); ++k)
            EXPECT_TRUE(DataLineMinute(file.lines[k], kListLineLimit)) << file.lines[k];
    }
    EXPECT_EQ(prot.BatchCounter(0), 2);
}

// A data root with installation 1 configured and a plant whose controller 1 runs program 5: one
// ten-hour step at ten program minutes per second (or the time scale given), so the engine writes
// a line every second.
struct LongBatch {
    explicit LongBatch(int ports, double timeScale = 600.0)
        : portBase(ports), plant(Plant(ports, timeScale)) {
        for (const auto& folder : PlantFolderTree(paths))
            MakeFolder(folder);
        InstallationTable table;
        InstallationEntry e;
        e.installationType = 1;
        table.SetEntry(0, DeriveEntry(e, 0));
        const auto block = table.ToBlock();
        tableWritten = WriteFileDurably(paths.SysParameterFile(), std::as_bytes(std::span(block)), nullptr);
    }
    ~LongBatch() { plant.Stop(); }

    bool Start() {
        return tableWritten && plant.Start(error) && plant.WithController(1, [](SimController& c) {
            PutSlot(c.Memory(), 300, {kProgram, 3, 0, 10, 20, 0, 40, 0, 0x00, 0});
            SetProgram(c.Memory(), kProgram, 100, {300});
        }) && plant.StartProgram(1, kProgram, error);
    }
    std::vector<std::string> EngineArgs() const { return test::HeadlessEngineArgs(paths, portBase); }
    // The one protocol of installation 1 (not its seal), empty while there is none.
    fs::path Protocol() const {
        const auto all = Protocols();
        return all.empty() ? fs::path() : all.front();
    }
    // Every protocol of installation 1, oldest name first.
    std::vector<fs::path> Protocols() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(paths.ProtocolFolder(1), ec)) {
            if (entry.path().extension() != ".seal")
                out.push_back(entry.path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::size_t LineCount() const {
        ProtocolFileLines file;
        const fs::path p = Protocol();
        return !p.empty() && ReadProtocolFile(p, file) ? file.lines.size() : 0u;
    }
    int BatchCounter() const {
        std::vector<std::byte> counters;
        if (ReadFilePrefix(paths.BatchNumberFile(), 96, counters) != ReadStatus::Ok || counters.size() != 96)
            return -1;
        return std::to_integer<int>(counters[0]);
    }

    int portBase;
    test::TempDir dir;
    fs::path root = dir.Path() / "Kalvent";
    DataPaths paths{root, dir.Path() / "TOSMAN"};
    bool tableWritten = false;
    SimPlant plant;
    std::string error;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every line whole, the data lines numbered 1, 2, 3, ... without a gap.
void ExpectWholeConsecutiveLines(const std::string& bytes, std::size_t atLeast) {
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const ProtocolFileLines file = SplitProtocolLines(bytes);
    ASSERT_TRUE(file.lastLineComplete);
    ASSERT_GE(file.lines.size(), atLeast);
    for (std::size_t k = 5; k < file.lines.size(); ++k) {
        SCOPED_TRACE(file.lines[k]);
        EXPECT_EQ(DataLineMinute(file.lines[k], kListLineLimit), static_cast<long long>(k - 4));
        EXPECT_EQ(file.lines[k].find('\r'), std::string::npos);
        EXPECT_EQ(Columns(file.lines[k]).size(), 16u);
    }
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// kalvent2 --headless killed with SIGKILL in the middle of a batch: every line of the protocol
// that reached the file is whole.
TEST(RecorderKillTest, EveryLineIsCompleteAfterSigkill) {
    LongBatch batch(kProcessPortBase);
    ASSERT_TRUE(batch.Start()) << batch.error;
    test::ChildProcess engine(KALVENT2_BIN, batch.EngineArgs(), batch.dir.Path());

    const bool running = WaitFor([&] { return batch.LineCount() >= 9; }, 30s);
    // Kill between two lines or while one is being written; the test cannot choose which.
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + std::rand() % 700));
    engine.Signal(SIGKILL);
    const int code = engine.Wait();
    batch.plant.Stop();
    ASSERT_TRUE(running) << "no protocol lines were recorded";
    EXPECT_EQ(code, 128 + SIGKILL);

    ExpectWholeConsecutiveLines(ReadAll(batch.Protocol()), 9);
    EXPECT_EQ(batch.BatchCounter(), 1);
}

// The same kill leaves a seal whose every record verifies: the seal follows each line, so at
// most the line being written when the kill came lacks its record. The journal holds the start
// and the protocol's opening, and its chain is whole.
TEST(RecorderKillTest, SealedLinesVerifyAfterSigkill) {
    LongBatch batch(kSealPortBase);
    ASSERT_TRUE(batch.Start()) << batch.error;
    test::ChildProcess engine(KALVENT2_BIN, batch.EngineArgs(), batch.dir.Path());
    const bool running = WaitFor([&] { return batch.LineCount() >= 8; }, 30s);
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + std::rand() % 700));
    engine.Signal(SIGKILL);
    EXPECT_EQ(engine.Wait(), 128 + SIGKILL);
    batch.plant.Stop();
    ASSERT_TRUE(running) << "no protocol lines were recorded";

    const fs::path protocol = batch.Protocol();
    const std::size_t lines = batch.LineCount();
    const SealCheck c = CheckSealFile(protocol, KeyFilePath(batch.paths.Cfg()));
    if (c.state != SealState::Intact) {
        EXPECT_EQ(c.problem, "line " + std::to_string(lines) + " not sealed");
        EXPECT_EQ(c.lines + 1, lines);
    } else {
        EXPECT_EQ(c.lines, lines);
        EXPECT_FALSE(c.closed);
    }
    const auto verify =
        test::RunCommand(std::string(KALVENTCTL_BIN) + " protocol verify " + test::Quoted(protocol.string()) +
                         " --data-root " + test::Quoted(batch.root.string()));
    EXPECT_EQ(verify.code, c.state == SealState::Intact ? 0 : 1) << verify.out;

    HashKey key;
    ASSERT_EQ(LoadKey(KeyFilePath(batch.paths.Cfg()), key), KeyStatus::Ok);
    std::string journal;
    fs::path file;
    for (const auto& entry : fs::directory_iterator(JournalFolder(batch.paths))) {
        file = entry.path();
        journal += ReadAll(file);
    }
    EXPECT_NE(journal.find("\"event\":\"start\""), std::string::npos);
    EXPECT_NE(journal.find("\"event\":\"protocol opened\",\"installation\":1"), std::string::npos);
    EXPECT_EQ(CheckJournal(key, file.filename().string(), journal).firstBad, 0u);
}

std::string JournalText(const DataPaths& paths) {
    std::string journal;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(JournalFolder(paths), ec))
        journal += ReadAll(entry.path());
    return journal;
}

// The data lines' Minutes of a protocol that has its head once, and only data lines behind it.
std::vector<long long> BatchMinutes(const fs::path& protocol) {
    std::vector<long long> minutes;
    const ProtocolFileLines file = SplitProtocolLines(ReadAll(protocol));
    EXPECT_TRUE(file.lastLineComplete);
    EXPECT_GE(file.lines.size(), 5u);
    for (std::size_t k = 5; k < file.lines.size(); ++k) {
        const auto minute = DataLineMinute(file.lines[k], kListLineLimit);
        EXPECT_TRUE(minute) << "line " << k + 1 << ": " << file.lines[k];
        if (minute)
            minutes.push_back(*minute);
    }
    return minutes;
}

// kalvent2 --headless ended in the middle of a batch (killed as by a power cut, or stopped in
// order) and started again while the controller still runs the program: the batch stays in its
// one protocol, which goes on with a Minute column that jumps over the minutes nobody recorded,
// keeps one seal that verifies, and took the batch counter once.
class RecorderRestartTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RecorderRestartTest, RestartInTheMiddleOfABatchContinuesItsProtocol) {
    const auto [signal, ports] = GetParam();
    LongBatch batch(ports, 60.0);  // one program minute per second
    ASSERT_TRUE(batch.Start()) << batch.error;
    std::size_t linesBefore = 0;
    {
        test::ChildProcess engine(KALVENT2_BIN, batch.EngineArgs(), batch.dir.Path());
        ASSERT_TRUE(WaitFor([&] { return batch.LineCount() >= 8; }, 30s)) << engine.Stderr();
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + std::rand() % 700));
        engine.Signal(signal);
        EXPECT_EQ(engine.Wait(), signal == SIGKILL ? 128 + SIGKILL : 0);
        linesBefore = batch.LineCount();
    }
    std::this_thread::sleep_for(2s);  // two program minutes that nobody records
    test::ChildProcess engine(KALVENT2_BIN, batch.EngineArgs(), batch.dir.Path());
    const bool goesOn = WaitFor([&] { return batch.LineCount() >= linesBefore + 3; }, 30s);
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0);
    batch.plant.Stop();
    ASSERT_TRUE(goesOn) << engine.Stderr();

    ASSERT_EQ(batch.Protocols().size(), 1u);
    const fs::path protocol = batch.Protocol();
    const auto minutes = BatchMinutes(protocol);
    ASSERT_GE(minutes.size(), 6u);
    EXPECT_EQ(minutes.front(), 1);
    bool gap = false;
    for (std::size_t k = 1; k < minutes.size(); ++k) {
        EXPECT_GT(minutes[k], minutes[k - 1]) << "line " << k + 6;
        gap = gap || (k + 5 >= linesBefore && minutes[k] - minutes[k - 1] >= 2);
    }
    EXPECT_TRUE(gap) << "the unrecorded minutes show in the Minute column";
    EXPECT_EQ(batch.BatchCounter(), 1);

    const auto verify =
        test::RunCommand(std::string(KALVENTCTL_BIN) + " protocol verify " + test::Quoted(protocol.string()) +
                         " --data-root " + test::Quoted(batch.root.string()));
    EXPECT_EQ(verify.code, 0) << verify.out;
    const SealCheck c = CheckSealFile(protocol, KeyFilePath(batch.paths.Cfg()));
    EXPECT_EQ(c.state, SealState::Intact) << c.problem;
    EXPECT_EQ(c.lines, 5 + minutes.size());

    const std::string journal = JournalText(batch.paths);
    EXPECT_EQ(Count(journal, "\"event\":\"protocol opened\""), 1u) << journal;
    EXPECT_EQ(Count(journal, "\"event\":\"protocol resumed\""), 1u) << journal;
    EXPECT_NE(journal.find(protocol.filename().string()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, RecorderRestartTest,
                         ::testing::Values(std::pair{SIGKILL, kKillRestartPortBase},
                                           std::pair{SIGTERM, kStopRestartPortBase}),
                         [](const auto& p) {
                             return std::string(p.param.first == SIGKILL ? "Killed" : "Stopped");
                         });

// The program ended while the engine was down, and a new run started: the new run is a new batch
// with a protocol and a batch counter of its own; the old protocol is left as it was.
TEST(RecorderRestartAfterEndTest, ProgramEndedMeanwhileGetsANewProtocol) {
    LongBatch batch(kEndedMeanwhilePortBase, 60.0);
    ASSERT_TRUE(batch.Start()) << batch.error;
    std::string before;
    {
        test::ChildProcess engine(KALVENT2_BIN, batch.EngineArgs(), batch.dir.Path());
        ASSERT_TRUE(WaitFor([&] { return batch.LineCount() >= 7; }, 30s)) << engine.Stderr();
        engine.Signal(SIGKILL);
        engine.Wait();
        before = ReadAll(batch.Protocol());
    }
    ASSERT_TRUE(batch.plant.StopProgram(1, batch.error)) << batch.error;
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(batch.plant.StartProgram(1, kProgram, batch.error)) << batch.error;
    test::ChildProcess engine(KALVENT2_BIN, batch.EngineArgs(), batch.dir.Path());
    const bool opened = WaitFor([&] { return batch.Protocols().size() == 2 && batch.LineCount() > 0; }, 30s);
    std::this_thread::sleep_for(2s);
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0);
    batch.plant.Stop();
    ASSERT_TRUE(opened) << engine.Stderr();

    const auto protocols = batch.Protocols();
    ASSERT_EQ(protocols.size(), 2u);
    EXPECT_EQ(ReadAll(protocols[0]), before);
    const auto minutes = BatchMinutes(protocols[1]);
    ASSERT_FALSE(minutes.empty());
    EXPECT_EQ(minutes.front(), 1);
    EXPECT_EQ(batch.BatchCounter(), 2);
}

// A plain file where the chamber's protocol folder belongs: the engine records nothing there and
// says so once on stderr (its journal), not once a second.
TEST(RecorderHeadlessTest, ProtocolFolderInTheWayIsToldOnce) {
    LongBatch batch(kFolderPortBase);
    const fs::path folder = batch.paths.ProtocolFolder(1);
    fs::remove(folder);
    std::ofstream(folder) << "in the way";
    ASSERT_TRUE(batch.Start()) << batch.error;
    test::ChildProcess engine(KALVENT2_BIN, batch.EngineArgs(), batch.dir.Path());

    const std::string told = "F E H L E R: Protokoll " + (folder / "E1_").string();
    const bool toldOnce = WaitFor([&] { return engine.Stderr().find(told) != std::string::npos; }, 30s);
    std::this_thread::sleep_for(3s);  // three more ticks that fail again
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0);
    batch.plant.Stop();
    const std::string err = engine.Stderr();
    ASSERT_TRUE(toldOnce) << err;
    EXPECT_EQ(Count(err, "Protokoll "), 1u) << err;
    EXPECT_NE(err.find(".XLS kann nicht geschrieben werden !\n"), std::string::npos) << err;
    EXPECT_EQ(batch.BatchCounter(), 0);
}

// The disk fills up in the middle of a batch (here: the engine's file size limit is lowered from
// outside, so its writes stop short and then fail as on a full disk) and later has room again.
// No line is cut or glued, none is lost, and the operator hears of it once.
TEST(RecorderHeadlessTest, LinesKeptThroughAFullDiskLandWholeAndInOrder) {
    LongBatch batch(kFullDiskPortBase);
    ASSERT_TRUE(batch.Start()) << batch.error;
    // An ignored signal stays ignored across exec: beyond the limit the engine's writes fail with
    // EFBIG instead of the signal ending it.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    test::ChildProcess engine(KALVENT2_BIN, batch.EngineArgs(), batch.dir.Path());
    ::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(WaitFor([&] { return batch.LineCount() >= 8; }, 30s)) << engine.Stderr();
    const fs::path protocol = batch.Protocol();
    // Room for a part of the next line only.
    const auto limitBytes = fs::file_size(protocol) + 40;
    rlimit full{static_cast<rlim_t>(limitBytes), RLIM_INFINITY};
    ASSERT_EQ(::prlimit(engine.Pid(), RLIMIT_FSIZE, &full, nullptr), 0);
    const bool told = WaitFor(
        [&] { return engine.Stderr().find("kann nicht geschrieben werden !") != std::string::npos; }, 10s);
    std::this_thread::sleep_for(3s);  // lines that have to be kept
    const std::string whileFull = ReadAll(protocol);
    const std::size_t linesWhileFull = SplitProtocolLines(whileFull).lines.size();

    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(engine.Pid(), RLIMIT_FSIZE, &room, nullptr), 0);
    const bool landed = WaitFor([&] { return batch.LineCount() >= linesWhileFull + 5; }, 15s);
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0);
    batch.plant.Stop();

    const std::string err = engine.Stderr();
    EXPECT_LE(whileFull.size(), limitBytes);
    ExpectWholeConsecutiveLines(whileFull, 8);
    EXPECT_TRUE(landed);
    ExpectWholeConsecutiveLines(ReadAll(protocol), linesWhileFull + 5);
    EXPECT_TRUE(told) << err;
    EXPECT_EQ(Count(err, "Protokoll "), 1u) << err;
    EXPECT_NE(err.find("F E H L E R: Protokoll " + protocol.string() + " kann nicht geschrieben werden !\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(batch.BatchCounter(), 1);
}

}  // namespace
}  // namespace kalvent
