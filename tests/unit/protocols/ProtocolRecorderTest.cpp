#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "plant/SettingsFiles.h"
#include "protocols/ProtocolFormat.h"
#include "protocols/ProtocolReader.h"
#include "protocols/ProtocolRecorder.h"
#include "support/FifoGuard.h"
#include "support/FileSizeLimit.h"
#include "support/TestContext.h"
#include "texts/ErrorTexts.h"
#include "texts/InstallationTexts.h"
#include "texts/ProtocolTitleTexts.h"
#include "texts/StepFunctionTexts.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

constexpr int kIndex = 2;  // installation 3

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A disk that fills up on demand: the recorder's files are real files behind a gate that takes
// an append only while it fits into the room left, whole or not at all, as AppendFile promises.
struct FakeDisk {
    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
    std::size_t room = kUnlimited;

    void Fill() { room = 0; }
    void Free() { room = kUnlimited; }

    AppendOpener Opener() {
        return [this](const fs::path& path) -> std::unique_ptr<AppendTarget> {
            auto real = OpenAppendFile(path);
            if (!real)
                return nullptr;
            return std::make_unique<Gate>(std::move(real), *this);
        };
    }

    class Gate final : public AppendTarget {
      public:
        Gate(std::unique_ptr<AppendTarget> real, FakeDisk& disk) : real_(std::move(real)), disk_(disk) {}
        bool Append(std::string_view bytes) override {
            if (bytes.size() > disk_.room || !real_->Append(bytes))
                return false;
            if (disk_.room != kUnlimited)
                disk_.room -= bytes.size();
            return true;
        }

      private:
        std::unique_ptr<AppendTarget> real_;
        FakeDisk& disk_;
    };
};

class ProtocolRecorderTest : public ::testing::Test {
  protected:
    ProtocolRecorderTest() {
        CreateFolderTree(ctx().paths);
        InstallationEntry entry;
        entry.installationType = 2;  // Toka 4700, type index 1
        entry.ipOctet = 104;
        entry.controllerAddress = 1;
        ctx().table.SetEntry(kIndex, entry);
        ctx().table.DeriveInstallationKinds();
        status.programState = 3;
        status.programNumber = 7;
        status.stepNumber = 1;
        status.stepFunction = 2;
        status.batchNumber = 4711;
        status.productNumber = 815;
        Publish();
    }

    Context& ctx() { return *tc.ctx; }
    void Publish() { ctx().Record(kIndex).status.Store(status); }
    void Tick() {
        Publish();
        prot.Tick(kIndex);
    }
    void SetTime(int minute, int second = 0) {
        tc.clock.now.minute = minute;
        tc.clock.now.second = second;
    }
    fs::path ProtocolPath(const char* name) { return ctx().paths.ProtocolFolder(3) / name; }
    std::vector<std::string> Lines(const fs::path& path) {
        ProtocolFileLines file;
        EXPECT_TRUE(ReadProtocolFile(path, file));
        EXPECT_TRUE(file.lastLineComplete);
        return file.lines;
    }
    std::vector<std::string> DataMinutes(const fs::path& path) {
        std::vector<std::string> out;
        auto lines = Lines(path);
        for (std::size_t k = 5; k < lines.size(); ++k)
            out.push_back(lines[k].substr(0, lines[k].find('\t')));
        return out;
    }
    void SetBatchCounter(int value) {
        ctx().batchNumberBlock[2 * kIndex] = static_cast<std::uint8_t>(value & 0xFF);
        ctx().batchNumberBlock[2 * kIndex + 1] = static_cast<std::uint8_t>(value >> 8);
    }

    // A protocol with data line 1 in its file and line 2 kept by a full disk; returns its path.
    fs::path SecondLineKeptByAFullDisk() {
        status.stepMinutes = 1;
        Tick();
        disk.Fill();
        status.stepMinutes = 2;
        Tick();
        return prot.OpenProtocolPath(kIndex);
    }

    // "Protokoll <path> kann nicht geschrieben werden !" under "F E H L E R".
    void ExpectProtocolMessages(const fs::path& path, std::size_t count) {
        const auto messages = tc.op.Messages();
        ASSERT_EQ(messages.size(), count);
        for (const auto& m : messages) {
            EXPECT_EQ(m.icon, MessageIcon::Error);
            EXPECT_EQ(m.caption, "F E H L E R");
            EXPECT_EQ(m.text, "Protokoll " + path.string() + " kann nicht geschrieben werden !");
        }
    }

    test::TestContext tc;
    FakeDisk disk;
    ProtocolRecorder prot{*tc.ctx, disk.Opener()};
    StatusRecord status;
};

TEST_F(ProtocolRecorderTest, OpensWithTheHeadAndCountsTheBatch) {
    Tick();
    const fs::path path = ProtocolPath("E3_121226_101500.XLS");
    ASSERT_EQ(prot.OpenProtocolPath(kIndex), path);

    const TextStore& t = ctx().texts;
    const std::string bytes = ReadBytes(path);
    const std::string expected = TitleLine(t.Get(ProtocolTitleText::HeadTitles)) + "\r\n" + "3\t" +
                                 ProtocolText(t.Get(InstallationTypeText(1)), 50) +
                                 "\t1\t12.12.2026\t10:15:00\t7\t***                      \r\n" +
                                 "Batch: 4711\tProd.: 815\r\n" + "\r\n" +
                                 TitleLine(t.Get(ProtocolTitleText::ColumnTitles)) + "\r\n";
    EXPECT_EQ(bytes, expected);  // step minutes 0: no data line yet
    const std::string german =
        "Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung\r\n"
        "3\tToka4700 - Rauchanlage Typ B\t1\t12.12.2026\t10:15:00\t7\t***                      \r\n";
    EXPECT_EQ(bytes.substr(0, german.size()), german);

    EXPECT_EQ(prot.BatchCounter(kIndex), 1);
    const std::string counters = ReadBytes(ctx().paths.BatchNumberFile());
    ASSERT_EQ(counters.size(), 96u);
    EXPECT_EQ(counters[4], 1);
    EXPECT_EQ(counters[5], 0);
}

TEST_F(ProtocolRecorderTest, CounterAfter999IsOne) {
    SetBatchCounter(999);
    Tick();
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);
    const auto head = Lines(prot.OpenProtocolPath(kIndex))[1];
    EXPECT_NE(head.find("\t1\t12.12.2026"), std::string::npos) << head;
}

TEST_F(ProtocolRecorderTest, WritesALineWheneverTheStepMinutesChange) {
    status.stepMinutes = 3;
    Tick();  // opens and writes the first line at once
    Tick();  // nothing new
    status.stepMinutes = 4;
    Tick();
    status.stepMinutes = 5;
    SetTime(16);
    Tick();
    Tick();
    const fs::path path = prot.OpenProtocolPath(kIndex);
    EXPECT_EQ(DataMinutes(path), (std::vector<std::string>{"     1", "     2", "     3"}));
    EXPECT_EQ(prot.LineCounter(kIndex), 3);
}

TEST_F(ProtocolRecorderTest, StepChangeWritesAtOnceUnlessItsMinutesAreZero) {
    status.stepMinutes = 9;
    Tick();
    status.stepNumber = 2;
    status.stepMinutes = 0;
    Tick();  // new step at minute 0: no line
    status.stepMinutes = 1;
    Tick();
    status.stepNumber = 3;
    status.stepMinutes = 1;  // same minutes as the line before, but a new step
    Tick();
    auto lines = Lines(prot.OpenProtocolPath(kIndex));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[5].substr(0, 9), "     1\t1\t");
    EXPECT_EQ(lines[6].substr(0, 9), "     2\t2\t");
    EXPECT_EQ(lines[7].substr(0, 9), "     3\t3\t");
}

TEST_F(ProtocolRecorderTest, TemperatureAdvanceGetsOneLinePerPcMinute) {
    status.advanceFlags = 0x01;  // on core temperature
    status.stepMinutes = 0;
    Tick();  // the open minute + 5 forces the first line
    for (int second = 1; second < 60; ++second) {
        SetTime(15, second);
        Tick();
    }
    for (int minute = 16; minute <= 18; ++minute) {
        for (int second = 0; second < 60; second += 10) {
            SetTime(minute, second);
            Tick();
        }
    }
    // Controller minutes stood still: lines at 10:15, 10:16, 10:17, 10:18.
    EXPECT_EQ(prot.LineCounter(kIndex), 4);
    status.advanceFlags = 0x04;  // humidity/time: no more forced lines
    SetTime(19);
    Tick();
    SetTime(20);
    Tick();
    EXPECT_EQ(prot.LineCounter(kIndex), 4);
}

TEST_F(ProtocolRecorderTest, StateNineClosesAndTheNextStartOpensANewProtocol) {
    status.stepMinutes = 2;
    Tick();
    const fs::path first = prot.OpenProtocolPath(kIndex);
    status.programState = 9;
    Tick();
    EXPECT_TRUE(prot.OpenProtocolPath(kIndex).empty());
    status.stepMinutes = 3;
    Tick();  // no protocol, no line
    EXPECT_EQ(Lines(first).size(), 6u);

    status.programState = 3;
    SetTime(40, 7);
    Tick();
    const fs::path second = prot.OpenProtocolPath(kIndex);
    EXPECT_EQ(second, ProtocolPath("E3_121226_104007.XLS"));
    EXPECT_EQ(prot.BatchCounter(kIndex), 2);
    const auto head = Lines(second)[1];
    EXPECT_NE(head.find("\t2\t12.12.2026\t10:40:07\t"), std::string::npos) << head;
    EXPECT_EQ(DataMinutes(second), (std::vector<std::string>{"     1"}));
}

TEST_F(ProtocolRecorderTest, StateZeroClosesToo) {
    Tick();
    status.programState = 0;
    Tick();
    EXPECT_TRUE(prot.OpenProtocolPath(kIndex).empty());
}

// Two batches started within one second: each gets its own file, the second one a second later
// in its name, with its true start in the head.
TEST_F(ProtocolRecorderTest, TwoStartsInOneSecondGiveTwoFiles) {
    status.stepMinutes = 1;
    Tick();
    status.programState = 0;
    Tick();
    status.programState = 3;
    status.batchNumber = 4712;
    Tick();
    const auto first = Lines(ProtocolPath("E3_121226_101500.XLS"));
    ASSERT_EQ(first.size(), 6u);  // head, one line
    EXPECT_EQ(first[2], "Batch: 4711\tProd.: 815");
    const fs::path second = ProtocolPath("E3_121226_101501.XLS");
    EXPECT_EQ(prot.OpenProtocolPath(kIndex), second);
    const auto lines = Lines(second);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[1].find("\t2\t12.12.2026\t10:15:00\t"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "Batch: 4712\tProd.: 815");
    EXPECT_EQ(lines[5].substr(0, 7), "     1\t");
}

TEST_F(ProtocolRecorderTest, IdleInstallationWritesNothing) {
    status.programState = 0;
    Tick();
    EXPECT_TRUE(prot.OpenProtocolPath(kIndex).empty());
    EXPECT_TRUE(fs::is_empty(ctx().paths.ProtocolFolder(3)));
    EXPECT_EQ(prot.BatchCounter(kIndex), 0);
}

TEST_F(ProtocolRecorderTest, CloseAllEndsEveryProtocol) {
    status.stepMinutes = 1;
    Tick();
    const fs::path path = prot.OpenProtocolPath(kIndex);
    EXPECT_FALSE(path.empty());
    prot.CloseAll();
    EXPECT_TRUE(prot.OpenProtocolPath(kIndex).empty());
    // The program still runs the same batch (an orderly stop of the engine in its middle): the
    // next tick goes on in the same protocol, without a new batch counter.
    SetTime(16);
    status.stepMinutes = 2;
    Tick();
    EXPECT_EQ(prot.OpenProtocolPath(kIndex), path);
    EXPECT_EQ(DataMinutes(path), (std::vector<std::string>{"     1", "     2"}));
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);
}

#ifndef _WIN32  // FIFOs, devices and size limits are POSIX
// Something in the way of the protocol: the protocol is not created and the counter not touched
// (the next tick tries again), and the operator is told once, not every second.
struct ObstacleCase {
    const char* name;
    void (*make)(const fs::path& folder, const fs::path& protocol);
};

class ProtocolObstacleTest : public ProtocolRecorderTest,
                             public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ProtocolObstacleTest, IsToldOnceAndTheNextTickAfterItsRemovalOpens) {
    const fs::path folder = ctx().paths.ProtocolFolder(3);
    const fs::path path = ProtocolPath("E3_121226_101500.XLS");
    GetParam().make(folder, path);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(test::ReturnsWithoutWaitingOn(path, [&] { Tick(); }));
    EXPECT_TRUE(prot.OpenProtocolPath(kIndex).empty());
    EXPECT_EQ(prot.BatchCounter(kIndex), 0);
    ExpectProtocolMessages(path, 1);

    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(folder, ec);
    Tick();
    EXPECT_EQ(prot.OpenProtocolPath(kIndex), path);
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);
    EXPECT_EQ(Lines(path).size(), 5u);
    EXPECT_EQ(tc.op.Messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ProtocolObstacleTest,
                         ::testing::Values(ObstacleCase{"FileNamedLikeTheFolder",
                                                        [](const fs::path& folder, const fs::path&) {
                                                            fs::remove(folder);
                                                            std::ofstream(folder) << "in the way";
                                                        }},
                                           ObstacleCase{"DanglingLinkAsFolder",
                                                        [](const fs::path& folder, const fs::path&) {
                                                            fs::remove(folder);
                                                            fs::create_symlink(folder.string() + "-gone",
                                                                               folder);
                                                        }}),
                         [](const auto& p) { return std::string(p.param.name); });
#endif  // !_WIN32

TEST_F(ProtocolRecorderTest, UnwritableCounterFileIsReportedAndRecordingGoesOn) {
    fs::create_directories(ctx().paths.BatchNumberFile() / "blocked");
    status.stepMinutes = 1;
    Tick();
    auto messages = tc.op.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages[0].caption, ToUtf8(ctx().texts.Get(ErrorText::ErrorCaption)));
    EXPECT_EQ(messages[0].text, ToUtf8(ctx().texts.Get(ErrorText::ParameterFileUnwritable)) + "\n\n>> " +
                                    ctx().paths.BatchNumberFile().string() + " <<");
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);
    EXPECT_EQ(Lines(prot.OpenProtocolPath(kIndex)).size(), 6u);
}

std::vector<std::string> Minutes(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers) {
        std::string text = std::to_string(n);
        out.push_back(std::string(6 - text.size(), ' ') + text);
    }
    return out;
}

TEST_F(ProtocolRecorderTest, FullDiskKeepsTheLinesAndWritesThemInOrderWhenSpaceReturns) {
    status.stepMinutes = 1;
    Tick();
    const fs::path path = prot.OpenProtocolPath(kIndex);
    disk.Fill();
    for (std::uint8_t minutes = 2; minutes <= 4; ++minutes) {
        status.stepMinutes = minutes;
        Tick();
        Tick();  // a retry that fails again
    }
    EXPECT_EQ(DataMinutes(path), Minutes({1}));
    EXPECT_EQ(prot.KeptLines(kIndex), 3u);
    ExpectProtocolMessages(path, 1);

    disk.Free();
    Tick();  // no new line: the kept ones land on the retry
    EXPECT_EQ(DataMinutes(path), Minutes({1, 2, 3, 4}));
    EXPECT_EQ(prot.KeptLines(kIndex), 0u);
    status.stepMinutes = 5;
    Tick();
    EXPECT_EQ(DataMinutes(path), Minutes({1, 2, 3, 4, 5}));

    // After a success, a new fault is told again.
    disk.Fill();
    status.stepMinutes = 6;
    Tick();
    ExpectProtocolMessages(path, 2);
}

TEST_F(ProtocolRecorderTest, ProtocolOpenedOnAFullDiskGetsItsHeadFirst) {
    disk.Fill();
    status.stepMinutes = 1;
    Tick();
    const fs::path path = ProtocolPath("E3_121226_101500.XLS");
    EXPECT_EQ(prot.OpenProtocolPath(kIndex), path);
    EXPECT_EQ(ReadBytes(path), "");
    status.stepMinutes = 2;
    Tick();
    EXPECT_EQ(prot.KeptLines(kIndex), 7u);
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);  // counted once, though the head is not written yet

    disk.Free();
    Tick();
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], TitleLine(ctx().texts.Get(ProtocolTitleText::HeadTitles)));
    EXPECT_NE(lines[1].find("\t1\t12.12.2026\t10:15:00\t7\t"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[4], TitleLine(ctx().texts.Get(ProtocolTitleText::ColumnTitles)));
    EXPECT_EQ(DataMinutes(path), Minutes({1, 2}));
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);
    ExpectProtocolMessages(path, 1);
}

TEST_F(ProtocolRecorderTest, EndedProgramKeepsItsLinesUntilTheyAreWritten) {
    const fs::path first = SecondLineKeptByAFullDisk();
    status.programState = 9;
    Tick();
    EXPECT_TRUE(prot.OpenProtocolPath(kIndex).empty());
    EXPECT_EQ(prot.KeptLines(kIndex), 1u);

    status.programState = 3;
    status.stepMinutes = 1;
    SetTime(20);
    Tick();
    const fs::path second = prot.OpenProtocolPath(kIndex);
    EXPECT_EQ(second, ProtocolPath("E3_121226_102000.XLS"));
    EXPECT_EQ(prot.KeptLines(kIndex), 1u + 6u);

    disk.Free();
    Tick();
    EXPECT_EQ(DataMinutes(first), Minutes({1, 2}));
    EXPECT_EQ(DataMinutes(second), Minutes({1}));
    const auto secondLines = Lines(second);
    ASSERT_GE(secondLines.size(), 2u);
    EXPECT_NE(secondLines[1].find("\t2\t12.12.2026\t10:20:00\t"), std::string::npos);
    EXPECT_EQ(prot.KeptLines(kIndex), 0u);
    ExpectProtocolMessages(first, 1);
}

// An ended batch still keeping lines and a new one started in the same second: the kept lines
// land in the ended batch's file, the new batch has a file of its own.
TEST_F(ProtocolRecorderTest, SameSecondRestartKeepsEachBatchInItsOwnFile) {
    SecondLineKeptByAFullDisk();
    status.programState = 0;
    Tick();
    status.programState = 3;
    status.batchNumber = 4712;
    Tick();  // the same second
    disk.Free();
    Tick();
    const fs::path first = ProtocolPath("E3_121226_101500.XLS");
    const fs::path second = ProtocolPath("E3_121226_101501.XLS");
    EXPECT_EQ(DataMinutes(first), Minutes({1, 2}));
    EXPECT_EQ(Lines(first).size(), 7u);
    const auto lines = Lines(second);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[1].find("\t2\t12.12.2026\t10:15:00"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[5].substr(0, 7), "     1\t");
}

TEST_F(ProtocolRecorderTest, BeyondTheBoundNewLinesAreDroppedAndTheLossIsTold) {
    Tick();  // the head reaches the file
    const fs::path path = prot.OpenProtocolPath(kIndex);
    disk.Fill();
    const int lines = static_cast<int>(ProtocolRecorder::kMaxKeptLines) + 10;
    for (int k = 1; k <= lines; ++k) {
        status.stepHours = static_cast<std::uint8_t>(k / 60);
        status.stepMinutes = static_cast<std::uint8_t>(k % 60);
        Tick();
    }
    EXPECT_EQ(prot.LineCounter(kIndex), lines);
    EXPECT_EQ(prot.KeptLines(kIndex), ProtocolRecorder::kMaxKeptLines);
    ExpectProtocolMessages(path, 2);  // the fault, then the loss

    // A new batch while nothing more can be kept does not start yet: no head could be kept.
    status.programState = 9;
    Tick();
    status.programState = 3;
    SetTime(30);
    Tick();
    EXPECT_TRUE(prot.OpenProtocolPath(kIndex).empty());
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);

    disk.Free();
    Tick();  // the kept lines land, then the new batch opens
    const auto minutes = DataMinutes(path);
    ASSERT_EQ(minutes.size(), ProtocolRecorder::kMaxKeptLines);
    EXPECT_EQ(minutes.front(), Minutes({1})[0]);
    EXPECT_EQ(minutes.back(), Minutes({static_cast<int>(ProtocolRecorder::kMaxKeptLines)})[0]);
    EXPECT_EQ(prot.OpenProtocolPath(kIndex), ProtocolPath("E3_121226_103000.XLS"));
    EXPECT_EQ(prot.BatchCounter(kIndex), 2);
    EXPECT_EQ(tc.op.Messages().size(), 2u);
}

TEST_F(ProtocolRecorderTest, AtTheEndKeptLinesGetALastTryAndWhatStaysIsToldLost) {
    const fs::path path = SecondLineKeptByAFullDisk();
    disk.Free();
    prot.CloseAll();
    EXPECT_EQ(DataMinutes(path), Minutes({1, 2}));
    ExpectProtocolMessages(path, 1);

    SetTime(16);
    status.batchNumber = 4712;  // the next batch
    Tick();
    const fs::path second = prot.OpenProtocolPath(kIndex);
    disk.Fill();
    status.stepMinutes = 3;
    Tick();
    prot.CloseAll();
    EXPECT_EQ(prot.KeptLines(kIndex), 0u);
    EXPECT_EQ(DataMinutes(second), Minutes({1}));
    const auto messages = tc.op.Messages();
    ASSERT_EQ(messages.size(), 3u);  // fault of the first, fault of the second, loss at the end
    EXPECT_EQ(messages[2].text, "Protokoll " + second.string() + " kann nicht geschrieben werden !");
}

#ifndef _WIN32  // FIFOs, devices and size limits are POSIX
// The same as a real fault: the file size limit of the process stands in for a full disk, so
// the real file meets short writes and EFBIG. 200 bytes take the counter file (96 bytes) but
// only part of the head.
TEST_F(ProtocolRecorderTest, RealWriteFaultsCutNoLineAndLoseNone) {
    const fs::path path = ProtocolPath("E3_121226_101500.XLS");
    {
        test::FileSizeLimit limit(200);
        status.stepMinutes = 1;
        Tick();
        for (std::uint8_t minutes = 2; minutes <= 3; ++minutes) {
            status.stepMinutes = minutes;
            Tick();
        }
        const std::string bytes = ReadBytes(path);
        EXPECT_LE(bytes.size(), 200u);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        EXPECT_GT(prot.KeptLines(kIndex), 3u);
        limit.Lift();
        Tick();
    }
    EXPECT_EQ(prot.KeptLines(kIndex), 0u);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], TitleLine(ctx().texts.Get(ProtocolTitleText::HeadTitles)));
    EXPECT_EQ(lines[2], "Batch: 4711\tProd.: 815");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], TitleLine(ctx().texts.Get(ProtocolTitleText::ColumnTitles)));
    EXPECT_EQ(DataMinutes(path), Minutes({1, 2, 3}));
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);
    ExpectProtocolMessages(path, 1);
}
#endif  // !_WIN32

// A name in use is never opened: the new protocol takes the next free second, and what had the
// name stays as it was.
struct NameTakenCase {
    const char* name;
    void (*make)(const fs::path& taken, const fs::path& outside);
    const char* expected;
};

class ProtocolNameTakenTest : public ProtocolRecorderTest,
                              public ::testing::WithParamInterface<NameTakenCase> {};

TEST_P(ProtocolNameTakenTest, NewProtocolTakesTheNextFreeSecond) {
    const fs::path taken = ProtocolPath("E3_121226_101500.XLS");
    const fs::path outside = tc.dir.Path() / "outside.txt";
    std::ofstream(outside, std::ios::binary) << "not a protocol\n";
    GetParam().make(taken, outside);
    std::error_code ec;
    const auto before = fs::symlink_status(taken, ec).type();
    status.stepMinutes = 1;
#ifndef _WIN32
    ASSERT_TRUE(test::ReturnsWithoutWaitingOn(taken, [&] { Tick(); }));
#else
    Tick();
#endif

    const fs::path path = ProtocolPath(GetParam().expected);
    ASSERT_EQ(prot.OpenProtocolPath(kIndex), path);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[1].find("\t1\t12.12.2026\t10:15:00\t"), std::string::npos) << lines[1];
    EXPECT_EQ(fs::symlink_status(taken, ec).type(), before);
    EXPECT_EQ(ReadBytes(outside), "not a protocol\n");
    EXPECT_FALSE(fs::exists(tc.dir.Path() / "gone.txt"));
    if (fs::is_regular_file(fs::symlink_status(taken, ec))) {
        EXPECT_EQ(ReadBytes(taken), "other batch\r\n");
    }
    EXPECT_EQ(prot.BatchCounter(kIndex), 1);
    EXPECT_TRUE(tc.op.Messages().empty());
}

void WriteOtherBatch(const fs::path& path) {
    std::ofstream(path, std::ios::binary) << "other batch\r\n";
}

const NameTakenCase kNameTakenCases[] = {
    NameTakenCase{"ProtocolOfAnotherBatch", [](const fs::path& p, const fs::path&) { WriteOtherBatch(p); },
                  "E3_121226_101501.XLS"},
    // Also a clock set back by an hour: the names of that hour exist already.
    NameTakenCase{"NextSecondTakenToo",
                  [](const fs::path& p, const fs::path&) {
                      WriteOtherBatch(p);
                      WriteOtherBatch(p.parent_path() / "E3_121226_101501.XLS");
                  },
                  "E3_121226_101502.XLS"},
    NameTakenCase{"SealLeftWithoutItsProtocol",
                  [](const fs::path& p, const fs::path&) {
                      std::ofstream(p.string() + ".seal", std::ios::binary) << "L 00000001 evidence\n";
                  },
                  "E3_121226_101501.XLS"},
    NameTakenCase{"Folder", [](const fs::path& p, const fs::path&) { fs::create_directory(p); },
                  "E3_121226_101501.XLS"},
#ifndef _WIN32
    NameTakenCase{"Fifo", [](const fs::path& p, const fs::path&) { test::MakeFifo(p); },
                  "E3_121226_101501.XLS"},
    NameTakenCase{"LinkToAnotherFile",
                  [](const fs::path& p, const fs::path& outside) { fs::create_symlink(outside, p); },
                  "E3_121226_101501.XLS"},
    NameTakenCase{"DanglingLink",
                  [](const fs::path& p, const fs::path& outside) {
                      fs::create_symlink(outside.parent_path() / "gone.txt", p);
                  },
                  "E3_121226_101501.XLS"}
#endif
};

INSTANTIATE_TEST_SUITE_P(Table, ProtocolNameTakenTest, ::testing::ValuesIn(kNameTakenCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProtocolRecorderTest, NameOfTheSecondAfterMidnightIsTheNextDay) {
    tc.clock.now = {2026, 12, 31, 23, 59, 59};
    WriteOtherBatch(ProtocolPath("E3_311226_235959.XLS"));
    Tick();
    EXPECT_EQ(prot.OpenProtocolPath(kIndex), ProtocolPath("E3_010127_000000.XLS"));
    EXPECT_NE(Lines(prot.OpenProtocolPath(kIndex))[1].find("\t31.12.2026\t23:59:59\t"), std::string::npos);
}

// The engine ends (stopped, or killed: the protocol file and the recorder's marks are what
// survive either way) in the middle of a batch whose protocol holds lines at step 1 minutes 1
// and 2 and step 2 minutes 1 and 2; a new recorder then meets the controller's status.
struct RestartCase {
    const char* name;
    void (*change)(StatusRecord& s);
    void (*damage)(const fs::path& protocol, const fs::path& marks);
    std::vector<int> minutes;  // of the batch's protocol afterwards; empty: a new protocol opens
};

class ProtocolRecorderRestart : public ProtocolRecorderTest {
  protected:
    fs::path RecordUntilTheEngineEnds() {
        for (std::uint8_t step = 1; step <= 2; ++step) {
            status.stepNumber = step;
            for (std::uint8_t minutes = 1; minutes <= 2; ++minutes) {
                status.stepMinutes = minutes;
                Tick();
            }
        }
        const fs::path path = prot.OpenProtocolPath(kIndex);
        prot.CloseAll();
        return path;
    }
};

class ProtocolRecorderRestartTest : public ProtocolRecorderRestart,
                                    public ::testing::WithParamInterface<RestartCase> {};

TEST_P(ProtocolRecorderRestartTest, ContinuesTheBatchOnlyWhenTheRunGoesOn) {
    const fs::path first = RecordUntilTheEngineEnds();
    EXPECT_EQ(DataMinutes(first), Minutes({1, 2, 3, 4}));
    if (GetParam().damage)
        GetParam().damage(first, ctx().paths.OpenProtocolsFile());
    GetParam().change(status);
    SetTime(16);
    Publish();
    ProtocolRecorder again(ctx(), disk.Opener());
    again.Tick(kIndex);
    again.Tick(kIndex);

    const auto& minutes = GetParam().minutes;
    if (!minutes.empty()) {
        EXPECT_EQ(again.OpenProtocolPath(kIndex), first);
        std::vector<std::string> expected;
        for (int m : minutes)
            expected.push_back(Minutes({m})[0]);
        EXPECT_EQ(DataMinutes(first), expected);
        EXPECT_EQ(again.BatchCounter(kIndex), 1);
        EXPECT_EQ(Lines(first).size(), 5u + minutes.size());
    } else {
        EXPECT_EQ(again.OpenProtocolPath(kIndex), ProtocolPath("E3_121226_101600.XLS"));
        EXPECT_EQ(again.BatchCounter(kIndex), 2);
    }
    EXPECT_TRUE(tc.op.Messages().empty());
}

void CutTo(const fs::path& path, std::size_t bytes) {
    fs::resize_file(path, bytes);
}

std::size_t StartOfLine(const std::string& text, int line) {
    std::size_t at = 0;
    for (int k = 1; k < line; ++k)
        at = text.find('\n', at) + 1;
    return at;
}

const RestartCase kRestartCases[] = {
    // Killed and back within the minute of the last line: nothing is missing.
    RestartCase{"SameMinute", [](StatusRecord&) {}, nullptr, {1, 2, 3, 4}},
    RestartCase{"LaterMinute", [](StatusRecord& s) { s.stepMinutes = 5; }, nullptr, {1, 2, 3, 4, 7}},
    RestartCase{"LaterStep",
                [](StatusRecord& s) {
                    s.stepNumber = 3;
                    s.stepMinutes = 3;
                },
                nullptr,
                {1, 2, 3, 4, 7}},
    RestartCase{"LaterStepAtItsStart",
                [](StatusRecord& s) {
                    s.stepNumber = 3;
                    s.stepMinutes = 0;
                },
                nullptr,
                {1, 2, 3, 4}},
    RestartCase{
        "AnHourLaterAtTheSameMinutes", [](StatusRecord& s) { s.stepHours = 1; }, nullptr, {1, 2, 3, 4, 64}},
    // Not the same run: a new batch, never glued onto the old one.
    RestartCase{"OtherBatchNumber", [](StatusRecord& s) { s.batchNumber = 4712; }, nullptr, {}},
    RestartCase{"OtherProgram", [](StatusRecord& s) { s.programNumber = 8; }, nullptr, {}},
    // The same batch number started again (a controller that does not count its batches).
    RestartCase{"StepBehind",
                [](StatusRecord& s) {
                    s.stepNumber = 1;
                    s.stepMinutes = 5;
                },
                nullptr,
                {}},
    RestartCase{"MinutesBehind", [](StatusRecord& s) { s.stepMinutes = 1; }, nullptr, {}},
    // A protocol that cannot be continued whole.
    RestartCase{"HeadCut",
                [](StatusRecord& s) { s.stepMinutes = 5; },
                [](const fs::path& p, const fs::path&) { CutTo(p, StartOfLine(ReadBytes(p), 3)); },
                {}},
    RestartCase{"LastLineCut",
                [](StatusRecord& s) { s.stepMinutes = 5; },
                [](const fs::path& p, const fs::path&) { CutTo(p, fs::file_size(p) - 10); },
                {}},
    RestartCase{"ProtocolGone",
                [](StatusRecord& s) { s.stepMinutes = 5; },
                [](const fs::path& p, const fs::path&) { fs::remove(p); },
                {}},
    RestartCase{"MarksGone",
                [](StatusRecord& s) { s.stepMinutes = 5; },
                [](const fs::path&, const fs::path& marks) { fs::remove(marks); },
                {}},
#ifndef _WIN32
    RestartCase{"ProtocolReplacedByALink",
                [](StatusRecord& s) { s.stepMinutes = 5; },
                [](const fs::path& p, const fs::path&) {
                    fs::rename(p, p.string() + ".moved");
                    fs::create_symlink(p.string() + ".moved", p);
                },
                {}}
#endif
};

INSTANTIATE_TEST_SUITE_P(Table, ProtocolRecorderRestartTest, ::testing::ValuesIn(kRestartCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A protocol whose program the recorder saw end is never continued, even by a run that looks
// like its own (same program and batch number, later position).
TEST_F(ProtocolRecorderRestart, ProtocolEndedInOrderIsNeverContinued) {
    status.stepMinutes = 2;
    Tick();
    const fs::path first = prot.OpenProtocolPath(kIndex);
    status.programState = 9;
    Tick();
    prot.CloseAll();
    status.programState = 3;
    status.stepMinutes = 5;
    SetTime(16);
    Publish();
    ProtocolRecorder again(ctx(), disk.Opener());
    again.Tick(kIndex);
    EXPECT_EQ(again.OpenProtocolPath(kIndex), ProtocolPath("E3_121226_101600.XLS"));
    EXPECT_EQ(DataMinutes(first), Minutes({1}));
}

// The program ended while the engine was down, and the first answers after the restart say so:
// the protocol is done, whatever runs later.
TEST_F(ProtocolRecorderRestart, ProgramEndedWhileDownIsNotContinued) {
    const fs::path first = RecordUntilTheEngineEnds();
    ProtocolRecorder again(ctx(), disk.Opener());
    status = {};
    Publish();
    again.Tick(kIndex);  // no answer yet: the status is all zeros and says nothing
    ctx().Record(kIndex).link.Answered(0);
    status.programState = 9;
    Publish();
    again.Tick(kIndex);
    status.programState = 3;
    status.programNumber = 7;
    status.batchNumber = 4711;
    status.stepNumber = 2;
    status.stepMinutes = 5;
    SetTime(16);
    Publish();
    again.Tick(kIndex);
    EXPECT_EQ(again.OpenProtocolPath(kIndex), ProtocolPath("E3_121226_101600.XLS"));
    EXPECT_EQ(DataMinutes(first), Minutes({1, 2, 3, 4}));
}

TEST_F(ProtocolRecorderRestart, StatusBeforeTheFirstAnswerEndsNothing) {
    const fs::path first = RecordUntilTheEngineEnds();
    ProtocolRecorder again(ctx(), disk.Opener());
    const StatusRecord running = status;
    status = {};
    Publish();
    again.Tick(kIndex);
    status = running;
    status.stepMinutes = 3;
    Publish();
    again.Tick(kIndex);
    EXPECT_EQ(again.OpenProtocolPath(kIndex), first);
    EXPECT_EQ(DataMinutes(first), Minutes({1, 2, 3, 4, 5}));
}

// While the recorder did not see the controller (link down, controller silent) its program
// ended and started again: the first answer after the break shows another run, the open protocol
// ends and the new run gets its own. Seen without a break, the run goes on in its protocol
// whatever its status says; only the program's end ends it.
enum class Sight { LinkDown, Silent, Watched };

struct UnseenRestartCase {
    const char* name;
    Sight sight;
    void (*change)(StatusRecord& s);
};

class ProtocolRecorderUnseenRestartTest : public ProtocolRecorderTest,
                                          public ::testing::WithParamInterface<UnseenRestartCase> {};

TEST_P(ProtocolRecorderUnseenRestartTest, NewRunGetsItsOwnProtocolAfterABreak) {
    LinkFreshness& link = ctx().Record(kIndex).link;
    status.stepNumber = 2;
    status.stepMinutes = 3;
    link.Answered(tc.clock.steady);
    Tick();
    const fs::path first = prot.OpenProtocolPath(kIndex);
    switch (GetParam().sight) {
        case Sight::LinkDown:
            tc.clock.steady += 60 * 1000;  // no ticks for a minute
            break;
        case Sight::Silent:
            link.MarkStale(link.Answers(), true, tc.clock.now);
            Tick();
            Tick();
            break;
        case Sight::Watched:
            tc.clock.steady += 1000;
            break;
    }
    GetParam().change(status);
    link.Answered(tc.clock.steady);
    SetTime(16);
    Tick();
    if (GetParam().sight == Sight::Watched) {
        EXPECT_EQ(prot.OpenProtocolPath(kIndex), first);
        EXPECT_EQ(DataMinutes(first), Minutes({1, 2}));
        EXPECT_EQ(prot.BatchCounter(kIndex), 1);
        return;
    }
    EXPECT_EQ(prot.OpenProtocolPath(kIndex), ProtocolPath("E3_121226_101600.XLS"));
    EXPECT_EQ(DataMinutes(first), Minutes({1}));
    EXPECT_EQ(DataMinutes(prot.OpenProtocolPath(kIndex)), Minutes({1}));
    EXPECT_EQ(prot.BatchCounter(kIndex), 2);
}

void BackAtTheStart(StatusRecord& s) {
    s.stepNumber = 1;
    s.stepMinutes = 1;
}

const UnseenRestartCase kUnseenRestartCases[] = {
    {"LinkDownOtherBatchNumber", Sight::LinkDown,
     [](StatusRecord& s) {
         s.batchNumber = 4712;
         BackAtTheStart(s);
     }},
    {"LinkDownSameBatchNumberBackAtTheStart", Sight::LinkDown, BackAtTheStart},
    {"SilentOtherProgram", Sight::Silent, [](StatusRecord& s) { s.programNumber = 8; }},
    {"SilentSameBatchNumberBackAtTheStart", Sight::Silent, BackAtTheStart},
    {"WatchedStepGoingBack", Sight::Watched, BackAtTheStart},
};

INSTANTIATE_TEST_SUITE_P(Table, ProtocolRecorderUnseenRestartTest, ::testing::ValuesIn(kUnseenRestartCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Program names: a program store with a name for program 7 and program 99 at the very end.
class ProgramNameTest : public ProtocolRecorderTest {
  protected:
    void WriteStore(bool toka2700, std::size_t size) {
        std::string bytes(60800, '0');
        auto put = [&](int p, const std::string& name) { bytes.replace(58300 + 25 * p, name.size(), name); };
        put(7, "Kochschinken 80 Grad     ");
        put(8, std::string("Wiener\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 25));
        put(99, "Letztes Programm Nr. 99  ");
        bytes.resize(size);
        std::ofstream(ctx().paths.ProgramStore(3, toka2700), std::ios::binary) << bytes;
    }
    std::string Name(int program) {
        std::string name = "unchanged";
        prot.ReadProgramName(program, kIndex, name, ctx().paths.ProgramStore(3, false));
        return name;
    }
};

TEST_F(ProgramNameTest, FromTheStoreOrTheTexts) {
    WriteStore(false, 60800);
    EXPECT_EQ(Name(7), "Kochschinken 80 Grad     ");
    EXPECT_EQ(Name(8), "Wiener");
    EXPECT_EQ(Name(99), "Letztes Programm Nr. 99  ");
    EXPECT_EQ(Name(0), "unchanged");
    EXPECT_EQ(Name(120), "unchanged");
    EXPECT_EQ(Name(101), "unchanged");
    std::string cleaning = ProtocolText(ctx().texts.Get(Toka4700FunctionText::CleaningProgram), 25);
    cleaning.resize(25, ' ');
    EXPECT_EQ(Name(100), cleaning);
    EXPECT_EQ(cleaning, "Reinigungsprogramm       ");
    std::string single = ProtocolText(ctx().texts.Get(Toka4700FunctionText::SingleStep), 25);
    single.resize(25, ' ');
    EXPECT_EQ(Name(150), single);
    std::string name;
    EXPECT_FALSE(prot.ReadProgramName(7, 24, name, ctx().paths.ProgramStore(3, false)));
}

TEST_F(ProgramNameTest, ShortStoreGivesThePartialName) {
    WriteStore(false, 58300 + 25 * 7 + 11);
    std::string name = "unchanged";
    EXPECT_FALSE(prot.ReadProgramName(7, kIndex, name, ctx().paths.ProgramStore(3, false)));
    EXPECT_EQ(name, "Kochschinke");
    EXPECT_EQ(Name(9), "unchanged");  // nothing of its name in the file
}

struct HeadNameCase {
    int program;
    std::uint8_t variant;
    bool storeIsToka2700;
    std::string expected;  // empty: the program's own name text
    std::optional<Toka4700FunctionText> text = std::nullopt;
};

class HeadProgramNameTest : public ProgramNameTest, public ::testing::WithParamInterface<HeadNameCase> {};

TEST_P(HeadProgramNameTest, InTheHeadLine) {
    WriteStore(GetParam().storeIsToka2700, 60800);
    status.programNumber = static_cast<std::uint8_t>(GetParam().program);
    status.controllerVariant = GetParam().variant;
    Tick();
    const auto head = Lines(prot.OpenProtocolPath(kIndex))[1];
    std::string expected = GetParam().expected;
    if (expected.empty()) {
        expected = ProtocolText(ctx().texts.Get(*GetParam().text), 25);
        expected.resize(25, ' ');
    }
    const std::string tail = "\t" + std::to_string(GetParam().program) + "\t" + expected;
    ASSERT_GE(head.size(), tail.size());
    EXPECT_EQ(head.substr(head.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadProgramNameTest,
    ::testing::Values(HeadNameCase{0, 1, false, "***                      "},
                      HeadNameCase{120, 1, false, "***                      "},
                      HeadNameCase{100, 1, false, "", Toka4700FunctionText::CleaningProgram},
                      HeadNameCase{7, 1, false, "Kochschinken 80 Grad     "},
                      HeadNameCase{7, 5, true, "Kochschinken 80 Grad     "},
                      // Toka 2700 reads PROGRAM3.PG1, which is missing here.
                      HeadNameCase{7, 5, false, "***                      "},
                      HeadNameCase{150, 1, false, "", Toka4700FunctionText::SingleStep}));

}  // namespace
}  // namespace kalvent
