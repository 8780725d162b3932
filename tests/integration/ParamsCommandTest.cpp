// kalventctl params show / init / set on the data root's files (no controller involved).
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class ParamsCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = dir_.Path() / "Kalvent";
        std::filesystem::create_directories(root_ / "CFG");
        // Installation 2: Toka 4700 sub-type 1 (address 102); 6: Toka 2700 sub-type 0 (106).
        std::array<std::uint8_t, 144> table{};
        for (auto [i, type] : {std::pair{1, 2}, std::pair{5, 17}}) {
            table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(type);
            table[static_cast<std::size_t>(96 + i)] = static_cast<std::uint8_t>(101 + i);
            table[static_cast<std::size_t>(120 + i)] = static_cast<std::uint8_t>(101 + i);
        }
        std::ofstream out(root_ / "CFG" / "SysParameter.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    }

    struct Run {
        int code;
        std::string out, err;
    };

    Run Ctl(std::vector<std::string> args) {
        std::vector<std::string> all = {"--data-root", root_.string(), "params"};
        all.insert(all.end(), args.begin(), args.end());
        test::ChildProcess ctl(KALVENTCTL_BIN, all, dir_.Path());
        int code = ctl.Wait();
        return {code, ctl.Stdout(), ctl.Stderr()};
    }

    std::uint8_t InstallationByte(int number, int byte) {
        return ReadAll(root_ / "CFG" / "MParameter.dat")
            .at(static_cast<std::size_t>(114 + 50 * (number - 1) + byte));
    }

    test::TempDir dir_;
    std::filesystem::path root_;
};

TEST_F(ParamsCommand, SetClampsScalesAndKeepsThePair) {
    ASSERT_EQ(Ctl({"set", "--installation", "2", "--set", "inst", "--row", "7", "300"}).code, 0);
    EXPECT_EQ(InstallationByte(2, 6), 250);
    ASSERT_EQ(Ctl({"set", "--installation", "2", "--set", "inst", "--row", "8", "-5"}).code, 0);
    EXPECT_EQ(InstallationByte(2, 7), 5);
    auto scaled = Ctl({"set", "--installation", "2", "--set", "inst", "--row", "13", "0.7"});
    ASSERT_EQ(scaled.code, 0) << scaled.err;
    EXPECT_EQ(InstallationByte(2, 12), 7);
    EXPECT_NE(scaled.out.find("    0.7"), std::string::npos) << scaled.out;
    ASSERT_EQ(Ctl({"set", "--installation", "2", "--set", "inst", "--row", "48", "7"}).code, 0);
    EXPECT_EQ(InstallationByte(2, 47), 102);  // the network address is the installation's
    unsigned sum = 0;
    for (int k = 0; k < 48; ++k)
        sum += InstallationByte(2, k);
    EXPECT_EQ(InstallationByte(2, 48), sum % 256);
    EXPECT_EQ((InstallationByte(2, 48) + InstallationByte(2, 49)) % 256, 0u);
    EXPECT_EQ(ReadAll(root_ / "CFG" / "MParameter.dat").size(), 2850u);
}

TEST_F(ParamsCommand, TypeRowSelectsTheDefaultsOfTheNewSubType) {
    ASSERT_EQ(Ctl({"set", "--installation", "6", "--set", "inst", "--row", "1", "5"}).code, 0);
    EXPECT_EQ(InstallationByte(6, 0), 5);
    EXPECT_EQ(InstallationByte(6, 2), 180);
    EXPECT_EQ(InstallationByte(6, 3), 0);  // below Min, as the sub-type's default says
    EXPECT_EQ(InstallationByte(6, 19), 106);
    auto show = Lines(Ctl({"show", "--installation", "6", "--set", "inst"}).out);
    ASSERT_EQ(show.size(), 2u + 20u);
    EXPECT_EQ(show[2 + 3].substr(show[2 + 3].size() - 8), "       0");
}

TEST_F(ParamsCommand, RelayRowsAsMatrix) {
    ASSERT_EQ(Ctl({"init", "--installation", "6", "--set", "relay"}).code, 0);
    ASSERT_EQ(Ctl({"set", "--installation", "6", "--set", "relay", "--row", "9", "X--------X"}).code, 0);
    auto relay = ReadAll(root_ / "CFG" / "RParameter.dat");
    ASSERT_EQ(relay.size(), 1920u);
    // R09 is bit 0 of the second byte of each column.
    EXPECT_EQ(relay[80 * 5 + 1] & 1, 1);
    EXPECT_EQ(relay[80 * 5 + 5 * 9 + 1] & 1, 1);
    EXPECT_EQ(relay[80 * 5 + 5 * 4 + 1] & 1, 0);

    auto show = Ctl({"show", "--installation", "6", "--set", "relay"});
    ASSERT_EQ(show.code, 0) << show.err;
    auto lines = Lines(show.out);
    ASSERT_GE(lines.size(), 2u + 16u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 30), "  1  2  3  4  5  6  7  8  9 10");
    EXPECT_EQ(lines[2 + 8].substr(lines[2 + 8].size() - 30), "  X  -  -  -  -  -  -  -  -  X");
    // R01 in the sub-type 0 defaults: bit 0 of 00 0d 26 3d 36 2d 2d 26 42 81.
    EXPECT_EQ(lines[2 + 0].substr(lines[2 + 0].size() - 30), "  -  X  -  X  -  X  X  -  -  X");
}

TEST_F(ParamsCommand, BadUsage) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    for (const auto& c : {Case{{"show", "--installation", "2"}, 2}, Case{{"show", "--set", "inst"}, 2},
                          Case{{"show", "--installation", "3", "--set", "inst"}, 1},  // not configured
                          Case{{"set", "--installation", "2", "--set", "inst", "--row", "49", "1"}, 2},
                          Case{{"set", "--installation", "6", "--set", "relay", "--row", "1", "X"}, 2},
                          Case{{"frobnicate", "--installation", "2", "--set", "inst"}, 2}}) {
        EXPECT_EQ(Ctl(c.args).code, c.code) << c.args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(root_ / "CFG" / "MParameter.dat"));
}

TEST_F(ParamsCommand, RefusesChangesWhileTheProgramRuns) {
    test::ChildProcess engine(
        KALVENT2_BIN,
        {"--headless", "--data-root", root_.string(), "--lab-root", (dir_.Path() / "LAB").string(),
         "--network", "127.0.48", "--bind", "127.0.0.1", "--port-base", "24500"},
        dir_.Path());
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(root_ / "CFG" / "BatchNr.dat"); }))
        << engine.Stderr();
    auto before = ReadAll(root_ / "CFG" / "MParameter.dat");
    auto set = Ctl({"set", "--installation", "2", "--set", "inst", "--row", "7", "100"});
    EXPECT_EQ(set.code, 1);
    EXPECT_NE(set.err.find("stop it first"), std::string::npos) << set.err;
    EXPECT_EQ(ReadAll(root_ / "CFG" / "MParameter.dat"), before);
    EXPECT_EQ(Ctl({"show", "--installation", "2", "--set", "inst"}).code, 0);  // reading is fine
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.Wait(), 0) << engine.Stderr();
}

}  // namespace
}  // namespace kalvent
