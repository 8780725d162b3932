// kalventctl params write / read against simulated controllers of the three models.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "sim/ControlCommand.h"
#include "sim/SimPlant.h"
#include "support/ChildProcess.h"
#include "support/LoopbackClient.h"
#include "support/SimSetImage.h"
#include "support/TempDir.h"
#include "support/TestPorts.h"

namespace kalvent {
namespace {

// Every test case runs its own plant on its own ports (ctest runs cases in parallel): case k
// uses the controllers' ports from 24100 + 30 k, and kalventctl its own from 42100 + 30 k (the
// controllers answer to the port that asked; Wine will not bind one port on two loopback
// addresses).
constexpr int kPortBase = 24100;
constexpr int kLocalPortBase = 42100;
// Slots 0 to 8 go to the round trips and 9 to 13 to the single tests. A new case needs an unused
// slot, since two cases running in parallel on one slot would ask for the same ports.
constexpr int kPortStride = 30;

// Installation numbers and their kinds in the table: Toka 4700 sub-type 2, Klima sub-type 4,
// Toka 2700 sub-type 5, and one configured installation that no controller answers for.
constexpr int kToka4700 = 3, kKlima = 5, kToka2700 = 7, kSilent = 12;

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector rather than an error. The empty braces stand
// for the end-of-stream iterator.
Bytes ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The range from at to at + n must lie inside b; nothing here checks it.
Bytes Slice(const Bytes& b, std::size_t at, std::size_t n) {
    return {b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

class ParamsTransfer : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = dir_.Path() / "Kalvent";
        std::filesystem::create_directories(root_ / "CFG");
        WriteTable({{kToka4700, 3}, {kKlima, 13}, {kToka2700, 22}, {kSilent, 1}});
    }

    // Must run before Ctl and SimImage: it sets the two port bases, which are 0 until then, and
    // creates the plant. It returns a bool because gtest's ASSERT macros only work in void
    // functions, so the test itself asserts on the result.
    bool StartPlant(int portSlot) {
        portBase_ = test::TestPort(kPortBase + kPortStride * portSlot);
        localPortBase_ = test::TestPort(kLocalPortBase + kPortStride * portSlot);
        SimConfig config;
        config.network = "127.0.48";
        config.portBase = portBase_;
        config.timeScale = 1.0;
        for (auto [n, model] :
             {std::pair{kToka4700, SimModel::Toka4700}, std::pair{kKlima, SimModel::Toka4700Klima},
              std::pair{kToka2700, SimModel::Toka2700}}) {
            ControllerDef def;
            def.installation = n;
            def.model = model;
            def.variant = DefaultVariant(model);
            config.controllers.push_back(def);
        }
        plant_ = std::make_unique<SimPlant>(config);
        std::string error;
        bool started = plant_->Start(error);
        EXPECT_TRUE(started) << error;
        return started;
    }

    // Installation number -> installationType (kind + 1), all reached directly.
    void WriteTable(const std::vector<std::pair<int, int>>& entries) {
        // Six blocks of 24 bytes, with one byte per installation in each. The entry {7, 22} gives
        // i = 6, so byte 6 becomes 22, bytes 30 and 54 become 1, and bytes 102 and 126 become 107.
        // The block from 72 and the installations not listed stay 0.
        std::array<std::uint8_t, 144> table{};
        for (auto [n, type] : entries) {
            int i = n - 1;
            table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(type);
            table[static_cast<std::size_t>(24 + i)] = 1;
            table[static_cast<std::size_t>(48 + i)] = 1;
            table[static_cast<std::size_t>(96 + i)] = static_cast<std::uint8_t>(101 + i);
            table[static_cast<std::size_t>(120 + i)] = static_cast<std::uint8_t>(101 + i);
        }
        // Truncating makes a second call replace the whole table, so entries from SetUp do not
        // survive it. The stream closes on return, before any kalventctl process is started to
        // read the file.
        std::ofstream out(root_ / "CFG" / "SysParameter.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    }

    struct Run {
        int code;
        std::string out, err;
    };

    // Runs one kalventctl process to its end and collects its exit code and output, so consecutive
    // calls never overlap. The 20 seconds leave room for the --timeout values of 1 and 3 that some
    // tests pass.
    Run Ctl(std::vector<std::string> args) {
        std::vector<std::string> all = {"--data-root",
                                        root_.string(),
                                        "--network",
                                        "127.0.48",
                                        "--bind",
                                        "127.0.0.1",
                                        "--port-base",
                                        std::to_string(portBase_),
                                        "--local-port-base",
                                        std::to_string(localPortBase_),
                                        "params"};
        // The arguments follow "params", so {"read", ...} is run as "params read ..." behind the
        // global options.
        all.insert(all.end(), args.begin(), args.end());
        test::ChildProcess ctl(KALVENTCTL_BIN, all, dir_.Path());
        int code = ctl.Wait(std::chrono::seconds(20));
        return {code, ctl.Stdout(), ctl.Stderr()};
    }

    // The controller's image of the set, as the wire carries it.
    Bytes SimImage(int n, const std::string& set) {
        // A name other than inst or calib counts as relay, as in FileImage.
        return test::SimSetImage(*plant_, n,
                                 set == "inst"    ? ParameterSet::Installation
                                 : set == "calib" ? ParameterSet::Calibration
                                                  : ParameterSet::Relay);
    }

    // The PC's set of installation n from the files, in the controller's wire layout.
    Bytes FileImage(int n, const std::string& set, bool small) {
        // MParameter.dat holds 24 slots of 50 bytes from 114, then 24 slots of 64 bytes from 1314
        // (114 + 24 * 50). Installation 3 has i = 2, so its inst set starts at 214 and its calib
        // set at 1442. A small set fills only the first 22 or 32 bytes of its slot, but the slots
        // keep their full width.
        std::size_t i = static_cast<std::size_t>(n - 1);
        if (set == "inst")
            return Slice(ReadAll(root_ / "CFG" / "MParameter.dat"), 114 + 50 * i, small ? 22 : 50);
        if (set == "calib")
            return Slice(ReadAll(root_ / "CFG" / "MParameter.dat"), 1314 + 64 * i, small ? 32 : 64);
        // The relay file holds 80 bytes per installation without a check pair, so the pair is
        // added below to match the wire.
        Bytes relay = Slice(ReadAll(root_ / "CFG" / "RParameter.dat"), 80 * i, 80);
        Bytes wire;
        // The small layout takes the first two bytes of each of ten 5-byte groups: c = 3 takes
        // bytes 15 and 16. That makes 20 bytes, or 22 with the check pair, against 82 for the full
        // layout.
        if (small) {
            for (std::size_t c = 0; c < 10; ++c) {
                wire.push_back(relay[5 * c]);
                wire.push_back(relay[5 * c + 1]);
            }
        } else {
            wire = relay;
        }
        // The pair is the sum modulo 256 and its negative, so the two add up to 0 in a byte. A sum
        // of 300 gives 44 and 212, and 44 + 212 = 256. The subtraction is unsigned, so it wraps by
        // definition.
        unsigned sum = 0;
        for (auto b : wire)
            sum += b;
        wire.push_back(static_cast<std::uint8_t>(sum));
        wire.push_back(static_cast<std::uint8_t>(0u - sum));
        return wire;
    }

    // Members are destroyed in reverse order, so the plant goes before the directory.
    test::TempDir dir_;
    std::filesystem::path root_;
    std::unique_ptr<SimPlant> plant_;
    int portBase_ = 0;
    int localPortBase_ = 0;
};

struct RoundTrip {
    int installation;
    const char* set;
    const char* row;    // row to change before writing
    const char* value;  // its entry
    bool small;
    int portSlot;
};

// ParamsTransfer already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ParamsRoundTrip : public ParamsTransfer, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ParamsRoundTrip, WriteThenReadBack) {
    const auto c = GetParam();
    ASSERT_TRUE(StartPlant(c.portSlot));
    std::string n = std::to_string(c.installation);
    ASSERT_EQ(Ctl({"init", "--installation", n, "--set", c.set}).code, 0);
    // The changed row makes the written set differ from a fresh one. Without it the second init
    // would restore the same bytes, and the final comparison would pass even if read fetched
    // nothing.
    auto set = Ctl({"set", "--installation", n, "--set", c.set, "--row", c.row, c.value});
    ASSERT_EQ(set.code, 0) << set.err;

    auto write = Ctl({"write", "--installation", n, "--set", c.set});
    ASSERT_EQ(write.code, 0) << write.err;
    // Taken from the files after the write, so it shows the set as the command left it on disk.
    Bytes sent = FileImage(c.installation, c.set, c.small);
    // Only inst is checked here. For relay, FileImage computes the pair itself, so a check would
    // test the helper and not the command.
    if (std::string(c.set) == "inst") {
        // The set went out with a valid check pair.
        std::size_t values = c.small ? 20 : 48;
        unsigned sum = 0;
        for (std::size_t k = 0; k < values; ++k)
            sum += sent[k];
        EXPECT_EQ(sent[values], static_cast<std::uint8_t>(sum));
        EXPECT_EQ(static_cast<std::uint8_t>(sent[values] + sent[values + 1]), 0);
    }
    EXPECT_EQ(SimImage(c.installation, c.set), sent);

    // Change the PC's copy, then fetch the controller's set back.
    ASSERT_EQ(Ctl({"init", "--installation", n, "--set", c.set}).code, 0);
    auto read = Ctl({"read", "--installation", n, "--set", c.set});
    ASSERT_EQ(read.code, 0) << read.err;
    EXPECT_EQ(FileImage(c.installation, c.set, c.small), sent);
    // Reading one installation must neither cut nor extend the file: 24 * 80 = 1920 for the
    // relays, and 1314 + 24 * 64 = 2850 for the other two sets.
    if (std::string(c.set) == "relay") {
        EXPECT_EQ(ReadAll(root_ / "CFG" / "RParameter.dat").size(), 1920u);
    } else {
        EXPECT_EQ(ReadAll(root_ / "CFG" / "MParameter.dat").size(), 2850u);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ParamsRoundTrip,
                         ::testing::Values(RoundTrip{kToka4700, "inst", "7", "123", false, 0},
                                           RoundTrip{kToka4700, "calib", "2", "-17", false, 1},
                                           RoundTrip{kToka4700, "relay", "40", "X-X-X-X-X-X-X-X-", false, 2},
                                           RoundTrip{kKlima, "inst", "13", "0.7", false, 3},
                                           RoundTrip{kKlima, "calib", "1", "1.25", false, 4},
                                           RoundTrip{kKlima, "relay", "1", "XXXXXXXXXXXXXXXX", false, 5},
                                           RoundTrip{kToka2700, "inst", "4", "0", true, 6},
                                           RoundTrip{kToka2700, "calib", "14", "300", true, 7},
                                           RoundTrip{kToka2700, "relay", "16", "X--------X", true, 8}),
                         [](const auto& param) {
                             // gtest needs unique names of letters, digits and underscores, such
                             // as Installation3_inst. A second case with the same installation and
                             // set would clash.
                             return "Installation" + std::to_string(param.param.installation) + "_" +
                                    param.param.set;
                         });

TEST_F(ParamsTransfer, WriteRefusedWhileAutomaticAndNothingChanges) {
    ASSERT_TRUE(StartPlant(9));
    ASSERT_EQ(Ctl({"init", "--installation", "3", "--set", "inst"}).code, 0);
    std::string error;
    ASSERT_TRUE(plant_->SetOperatingMode(kToka4700, 0x11, error)) << error;
    // Both copies are captured after init and before the write, so equality afterwards shows that
    // the refusal touched neither side.
    Bytes before = SimImage(kToka4700, "inst");
    Bytes file = ReadAll(root_ / "CFG" / "MParameter.dat");
    auto write = Ctl({"write", "--installation", "3", "--set", "inst"});
    EXPECT_EQ(write.code, 1);
    EXPECT_NE(write.err.find("operating mode 0x11"), std::string::npos) << write.err;
    EXPECT_EQ(SimImage(kToka4700, "inst"), before);
    EXPECT_EQ(ReadAll(root_ / "CFG" / "MParameter.dat"), file);
    // The relay table is not refused in installation parameter input; a read never is.
    EXPECT_EQ(Ctl({"write", "--installation", "3", "--set", "relay"}).code, 0);
    EXPECT_EQ(Ctl({"read", "--installation", "3", "--set", "inst"}).code, 0);
}

// The installation is in the table and init succeeds for it, so the read fails only because nobody
// answers.
TEST_F(ParamsTransfer, NoAnswerIsAnErrorAndWritesNothing) {
    ASSERT_TRUE(StartPlant(10));
    ASSERT_EQ(Ctl({"init", "--installation", "12", "--set", "inst"}).code, 0);
    Bytes file = ReadAll(root_ / "CFG" / "MParameter.dat");
    auto read = Ctl({"read", "--installation", "12", "--set", "inst", "--timeout", "1"});
    EXPECT_EQ(read.code, 1);
    EXPECT_NE(read.err.find("no answer"), std::string::npos) << read.err;
    EXPECT_EQ(ReadAll(root_ / "CFG" / "MParameter.dat"), file);
}

TEST_F(ParamsTransfer, CutAnswersAreAnErrorAndWriteNothing) {
    ASSERT_TRUE(StartPlant(12));
    ASSERT_EQ(Ctl({"init", "--installation", "3", "--set", "calib"}).code, 0);
    Bytes file = ReadAll(root_ / "CFG" / "MParameter.dat");
    // The status header comes whole, the 64 bytes of the set do not.
    EXPECT_EQ(ExecuteControlCommand(*plant_, "truncate 3 120"), "ok");
    auto read = Ctl({"read", "--installation", "3", "--set", "calib", "--timeout", "3"});
    EXPECT_EQ(read.code, 1);
    // The text differs from the "no answer" of a silent installation: here the controller did
    // answer, but without a complete set.
    EXPECT_NE(read.err.find("no calibration parameters answer"), std::string::npos) << read.err;
    EXPECT_EQ(ReadAll(root_ / "CFG" / "MParameter.dat"), file);
}

// A running kalvent2 holds the PC's port of the installation: the message names that port.
TEST_F(ParamsTransfer, HeldLocalPortIsNamed) {
    ASSERT_TRUE(StartPlant(13));
    ASSERT_EQ(Ctl({"init", "--installation", "3", "--set", "inst"}).code, 0);
    // Each installation has its own local port, base + n - 1, so installation 3 uses base + 2.
    const int localPort = localPortBase_ + (kToka4700 - 1);
    test::LoopbackClient holder(localPort);
    // If the port were not really held, the read could succeed and the test would say nothing
    // about the message.
    ASSERT_TRUE(holder.bound);
    Bytes file = ReadAll(root_ / "CFG" / "MParameter.dat");
    auto read = Ctl({"read", "--installation", "3", "--set", "inst", "--timeout", "1"});
    EXPECT_EQ(read.code, 1);
    EXPECT_NE(read.err.find("cannot open the channel to installation 3 ("), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("127.0.0.1:" + std::to_string(localPort)), std::string::npos) << read.err;
    EXPECT_EQ(ReadAll(root_ / "CFG" / "MParameter.dat"), file);
}

TEST_F(ParamsTransfer, ModelOfTheTableMustMatchTheController) {
    ASSERT_TRUE(StartPlant(11));
    // StartPlant takes the models from its own list and not from the table, so this changes only
    // what kalventctl expects.
    WriteTable({{kToka2700, 1}});  // a Toka 4700 in the table, a Toka 2700 answers
    auto write = Ctl({"write", "--installation", "7", "--set", "relay"});
    EXPECT_EQ(write.code, 1);
    // Exit code 1 also stands for other failures in these tests, so the text is what shows that
    // the model comparison refused the write.
    EXPECT_NE(write.err.find("answers as a Toka 2700"), std::string::npos) << write.err;
}

}  // namespace
}  // namespace kalvent
