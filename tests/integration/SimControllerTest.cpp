// The simulated controller answers byte by byte what the PC relies on.
#include <gtest/gtest.h>

#include "link/Frame.h"
#include "sim/SimController.h"
#include "support/LoopbackClient.h"

namespace kalvent {
namespace {

using test::Request;

// Installation 3 reached directly answers at address 103, that is 100 plus the installation. The
// requests below that name 103 rely on these defaults, so changing them means changing those
// requests too.
ControllerDef Def(SimModel model, int installation = 3, SimReach reach = SimReach::Direct) {
    ControllerDef s;
    s.installation = installation;
    s.model = model;
    s.reach = reach;
    s.variant = DefaultVariant(model);
    return s;
}

// For requests that must be answered. EXPECT_TRUE does not stop the test, so after a refusal the
// caller goes on with whatever Answer left in the vector; tests of silence call Answer directly.
std::vector<std::uint8_t> Ask(SimController& c, const std::vector<std::uint8_t>& request) {
    std::vector<std::uint8_t> answer;
    EXPECT_TRUE(c.Answer(request, answer));
    return answer;
}

TEST(SimController, PollAnswerCarriesHeadEchoesAndStatus) {
    ControllerDef def = Def(SimModel::Toka4700, 4, SimReach::Gateway);
    def.variant = 2;
    def.chamber = 23.45;
    def.humidity = 65.5;
    SimController c(def);
    // Behind the gateway addresses count down from 253 for installation 1, so installation 4 is
    // 253 - 3 = 250.
    EXPECT_EQ(c.Address(), 253 - 3);
    auto answer = Ask(c, Request(cmd::kStatusPoll, 250, 0x1234));
    // 88 bytes is an answer without payload; where a command returns data, it follows from offset
    // 88.
    ASSERT_EQ(answer.size(), 88u);
    EXPECT_EQ(answer[0], 0x30);
    EXPECT_EQ(answer[1], 0xA5);
    StatusRecord s = DecodeStatus(answer);
    EXPECT_EQ(s.answerCommand, 0);
    EXPECT_EQ(s.answerAddress, 250);
    EXPECT_EQ(s.answerBlock, 0x1234);
    EXPECT_EQ(s.controllerVariant, 2);
    EXPECT_EQ(s.programState, 0);
    // Temperatures travel in hundredths of a degree and humidity in tenths of a percent: 23.45
    // becomes 2345 and 65.5 becomes 655.
    EXPECT_EQ(s.analogValue[0], 2345);
    EXPECT_EQ(s.humidity, 655);
    EXPECT_EQ(s.batchNumber, 4000);
}

TEST(SimController, StaysSilentOnWhatIsNoRequest) {
    SimController c(Def(SimModel::Toka4700));
    std::vector<std::uint8_t> answer;
    auto bad = Request(cmd::kStatusPoll, 103);
    // One wrong head byte is enough for silence. That differs from a well-formed request with an
    // unusable command, which still gets a status answer.
    bad[0] = 0x31;
    EXPECT_FALSE(c.Answer(bad, answer));
    EXPECT_FALSE(c.Answer(std::vector<std::uint8_t>(bad.begin(), bad.begin() + 10), answer));
}

// A write command, the read command that returns the same set, and the payload size in bytes,
// check bytes included.
struct ParameterCase {
    SimModel model;
    std::uint8_t write;
    std::uint8_t read;
    std::size_t size;
};

class SimControllerParameters : public testing::TestWithParam<ParameterCase> {};

TEST_P(SimControllerParameters, WriteIsStoredAndEchoedAndReadBack) {
    const auto& p = GetParam();
    SimController c(Def(p.model));
    auto request = Request(p.write, 103);
    // The payload starts at offset 38 of a request but at 88 of an answer. Since 7 is odd, k * 7 +
    // 1 does not repeat within 256 bytes, even after wrapping (k = 36 gives 253, k = 37 gives 4),
    // so a shifted copy shows. The pattern carries no matching check pair: in the 50-byte set byte
    // 48 is 81 while the bytes before it sum to 8. The set must be stored all the same.
    for (std::size_t k = 0; k < p.size; ++k)
        request[38 + k] = static_cast<std::uint8_t>(k * 7 + 1);
    auto echoed = Ask(c, request);
    ASSERT_EQ(echoed.size(), 88 + p.size);
    EXPECT_EQ(echoed[2], p.write);
    EXPECT_TRUE(std::equal(echoed.begin() + 88, echoed.end(), request.begin() + 38));

    auto read = Ask(c, Request(p.read, 103));
    EXPECT_EQ(read[2], p.read);
    ASSERT_EQ(read.size(), 88 + p.size);
    EXPECT_TRUE(std::equal(read.begin() + 88, read.end(), request.begin() + 38));

    // A write cut short is not taken: the PC would otherwise store a set the controller never had.
    auto shortWrite = Request(p.write, 103);
    // One byte short of the full set, for example 87 bytes instead of 88 for a 50-byte set.
    // Refusal shows as command byte 0 and a bare status, not as silence.
    shortWrite.resize(38 + p.size - 1);
    auto refused = Ask(c, shortWrite);
    EXPECT_EQ(refused[2], 0);
    EXPECT_EQ(refused.size(), 88u);
    // Reading once more proves that the refused write left the stored set whole, with no partial
    // copy.
    auto again = Ask(c, Request(p.read, 103));
    EXPECT_TRUE(std::equal(again.begin() + 88, again.end(), request.begin() + 38));
}

INSTANTIATE_TEST_SUITE_P(Sets, SimControllerParameters,
                         testing::Values(ParameterCase{SimModel::Toka4700, 0x11, 0x12, 50},
                                         ParameterCase{SimModel::Toka4700Klima, 0x13, 0x14, 64},
                                         ParameterCase{SimModel::Toka4700, 0x15, 0x16, 82},
                                         ParameterCase{SimModel::Toka2700, 0x31, 0x32, 22},
                                         ParameterCase{SimModel::Toka2700, 0x33, 0x34, 32},
                                         ParameterCase{SimModel::Toka2700, 0x35, 0x36, 22}));

TEST(SimController, DefaultParameterSetsCarryAddressAndValidPairs) {
    SimController c(Def(SimModel::Toka4700, 5));
    auto set = Ask(c, Request(0x12, 105));
    // The address is 100 + 5. It sits at byte 47, inside the 48 summed bytes, so a changed address
    // needs new check bytes.
    EXPECT_EQ(set[88 + 47], 105) << "network-address byte";
    std::uint8_t sum = 0;
    for (int k = 0; k < 48; ++k)
        sum = static_cast<std::uint8_t>(sum + set[88 + k]);
    EXPECT_EQ(set[88 + 48], sum);
    // The pair is the sum modulo 256 and its negation, so both add up to 0: a sum of 0x30 is
    // followed by 0xD0.
    EXPECT_EQ(static_cast<std::uint8_t>(set[88 + 48] + set[88 + 49]), 0);
    auto relay = Ask(c, Request(0x16, 105));
    std::uint8_t relaySum = 0;
    for (int k = 0; k < 80; ++k)
        relaySum = static_cast<std::uint8_t>(relaySum + relay[88 + k]);
    EXPECT_EQ(relay[88 + 80], relaySum);
}

// A memory area moved in blocks: blocks are numbered from 0 to blocks - 1, and size is the payload
// of one block.
struct AreaCase {
    SimModel model;
    std::uint8_t write;
    std::uint8_t read;
    int blocks;
    std::size_t size;
};

class SimControllerAreas : public testing::TestWithParam<AreaCase> {};

// Works at the upper edge of each area: the last valid block must come back unchanged, and the
// number right after it must be refused for reading and writing alike.
TEST_P(SimControllerAreas, LastBlockRoundTripsAndBlocksOutsideAreNotAnswered) {
    const auto& p = GetParam();
    SimController c(Def(p.model));
    auto last = static_cast<std::uint16_t>(p.blocks - 1);
    auto write = Request(p.write, 103, last);
    for (std::size_t k = 0; k < p.size; ++k)
        write[38 + k] = static_cast<std::uint8_t>(0x40 + k);
    auto ack = Ask(c, write);
    EXPECT_EQ(ack[2], p.write);
    // The block number is echoed as 16 bits at offset 4. One byte would not do: the area with 405
    // blocks ends at 404.
    EXPECT_EQ(ReadU16(ack, 4), last);

    auto read = Ask(c, Request(p.read, 103, last));
    EXPECT_EQ(read[2], p.read);
    EXPECT_EQ(ReadU16(read, 4), last);
    ASSERT_EQ(read.size(), 88 + p.size);
    EXPECT_TRUE(std::equal(read.begin() + 88, read.end(), write.begin() + 38));

    // Beyond the area the controller has nothing to give; the answer stores nothing at the PC.
    auto outside = Ask(c, Request(p.read, 103, static_cast<std::uint16_t>(p.blocks)));
    EXPECT_EQ(outside[2], 0);
    EXPECT_EQ(outside.size(), 88u);
    auto writeOutside = Request(p.write, 103, static_cast<std::uint16_t>(p.blocks));
    EXPECT_EQ(Ask(c, writeOutside)[2], 0);
}

// Block counts and sizes have to match the controller's memory. For 0x24, 10 blocks of 80 bytes
// hold 100 program headers of 8 bytes each.
INSTANTIATE_TEST_SUITE_P(Areas, SimControllerAreas,
                         testing::Values(AreaCase{SimModel::Toka4700, 0x21, 0x24, 10, 80},
                                         AreaCase{SimModel::Toka4700, 0x22, 0x25, 81, 50},
                                         AreaCase{SimModel::Toka4700Klima, 0x23, 0x26, 405, 60},
                                         AreaCase{SimModel::Toka4700Klima, 0x27, 0x28, 20, 125},
                                         AreaCase{SimModel::Toka2700, 0x41, 0x44, 4, 100},
                                         AreaCase{SimModel::Toka2700, 0x43, 0x46, 90, 80}));

TEST(SimController, CommandsOfTheOtherFamilyOnlyReportStatus) {
    SimController t4700(Def(SimModel::Toka4700));
    SimController t2700(Def(SimModel::Toka2700));
    // The codes are kept as int so that a failure prints a number; a uint8_t would be printed as a
    // character.
    for (int code : {0x31, 0x32, 0x41, 0x44, 0x46}) {
        auto a = Ask(t4700, Request(static_cast<std::uint8_t>(code), 103));
        EXPECT_EQ(a[2], 0) << code;
        EXPECT_EQ(a.size(), 88u) << code;
    }
    for (int code : {0x11, 0x12, 0x16, 0x21, 0x24, 0x28}) {
        auto a = Ask(t2700, Request(static_cast<std::uint8_t>(code), 103));
        EXPECT_EQ(a[2], 0) << code;
        EXPECT_EQ(a.size(), 88u) << code;
    }
}

TEST(SimController, FreshProgramMemoryHasTheInitialLayout) {
    SimController c(Def(SimModel::Toka4700));
    // With ten headers to a block, block 1 starts at program 10, whose header therefore lies at
    // offset 88, with the step count first and the order index two bytes on.
    auto headers = Ask(c, Request(0x24, 103, 1));  // programs 10..19
    EXPECT_EQ(ReadU16(headers, 88), 1);            // step count of program 10
    EXPECT_EQ(ReadU16(headers, 90), 10);           // first order index of program 10
    // Order entries take two bytes, so a 50-byte block holds 25 of them and block 4 starts at
    // entry 4 * 25 = 100.
    auto order = Ask(c, Request(0x25, 103, 4));    // entries 100..124
    EXPECT_EQ(ReadU16(order, 88), 0x55AA);
    auto names = Ask(c, Request(0x28, 103, 0));
    // Names have a fixed width of 25 characters, filled up with blanks and without a terminator,
    // hence the string built from a range.
    EXPECT_EQ(std::string(names.begin() + 88, names.begin() + 88 + 25), "***                      ");
}

}  // namespace
}  // namespace kalvent
