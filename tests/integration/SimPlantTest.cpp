// The simulated plant on loopback: addressing, the gateway, the control language and every fault.
#include <gtest/gtest.h>

#include <chrono>

#include "sim/ControlCommand.h"
#include "sim/ControlPort.h"
#include "sim/PlantDescription.h"
#include "sim/SimPlant.h"
#include "support/LoopbackClient.h"

namespace kalvent {
namespace {

using test::LoopbackClient;
using test::Request;

// This file's ports: 27100 + 40 k .. + 24 per test (ctest runs the cases of a fixture in parallel).
int BaseFor(const char* test) {
    // The position in this table fixes the ports, so a new test needs its exact name here, best at
    // the end. Offsets up to 31 are in use (controllers, gateway, other port, control port and its
    // client), which fits the spacing of 40.
    static const char* const kTests[] = {"DirectControllersAnswerFromTheirOwnAddressAndPort",
                                         "GatewaySelectsTheControllerByItsArcnetAddress",
                                         "FaultsChangeTheAnswersAsAsked",
                                         "DropProbabilityLosesAboutThatShare",
                                         "ControlLanguageDrivesProgramsAndModes",
                                         "ProgramTimeRunsAtTheTimeScale",
                                         "ControlPortAnswersOnLoopback",
                                         "RefusesANonLoopbackNetworkAndBusyPorts"};
    for (int k = 0; k < static_cast<int>(std::size(kTests)); ++k) {
        if (std::string(test) == kTests[k])
            return 27100 + 40 * k;
    }
    // ADD_FAILURE is used because GoogleTest's fatal assertions need a void function. The fallback
    // 27460 lies beyond the eight ranges of the table, the last of which starts at 27380.
    ADD_FAILURE() << "no ports for " << test;
    return 27460;
}

// Needs a running test, since current_test_info() is null outside one. The fixture's member
// initialisers may call it because GoogleTest sets the test before it constructs the fixture.
int Base() {
    return BaseFor(testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Two direct controllers and two behind the gateway. The variants 2, 5 and 6 tell most of them
// apart in answer byte 7, and 33 degrees marks installation 5. Installation 4 is absent, which the
// control language test relies on.
SimConfig Plant() {
    SimConfig config;
    config.portBase = Base();
    std::string error;
    EXPECT_TRUE(
        ParsePlantDescription("1 4700 direct variant=2\n"
                              "2 2700 direct\n"
                              "3 4700klima gateway\n"
                              "5 2700 gateway chamber=33\n",
                              config.controllers, error))
        << error;
    return config;
}

// Holds a plant and three clients, one for each port the tests talk to: installation n answers
// directly on Base() + n - 1, the gateway on Base() + 24. The members are built first and SetUp
// then starts the plant; a failed start or bind there keeps the test body from running.
class SimPlantTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(plant.Start(error)) << error;
        ASSERT_TRUE(pc1.bound && pc2.bound && gateway.bound);
    }
    // Runs a command line straight against the plant, without the control socket, which has its
    // own test below.
    std::string Do(const std::string& line) { return ExecuteControlCommand(plant, line); }

    SimPlant plant{Plant()};
    LoopbackClient pc1{Base()};
    LoopbackClient pc2{Base() + 1};
    LoopbackClient gateway{Base() + 24};
};

TEST_F(SimPlantTest, DirectControllersAnswerFromTheirOwnAddressAndPort) {
    ASSERT_TRUE(pc1.Send(Request(0, 101), "127.0.48.101", Base()));
    auto a = pc1.Receive();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->from.address, (127u << 24) | (48u << 8) | 101u);
    EXPECT_EQ(a->from.port, Base());
    EXPECT_EQ(a->bytes[7], 2);

    ASSERT_TRUE(pc2.Send(Request(0, 102), "127.0.48.102", Base() + 1));
    a = pc2.Receive();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bytes[7], 5);
    EXPECT_EQ(plant.RequestCount(2), 1u);
}

TEST_F(SimPlantTest, GatewaySelectsTheControllerByItsArcnetAddress) {
    // Everything behind the gateway shares one host and port, so the address in the request alone
    // picks the controller: 253 - 4 = 249 is installation 5, and 253 - 2 = 251 is installation 3.
    ASSERT_TRUE(gateway.Send(Request(0, 253 - 4), "127.0.48.125", Base() + 24));
    auto a = gateway.Receive();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->from.port, Base() + 24);
    EXPECT_EQ(a->bytes[3], 249);
    EXPECT_EQ(a->bytes[7], 5);
    EXPECT_EQ(DecodeStatus(a->bytes).analogValue[0], 3300);

    ASSERT_TRUE(gateway.Send(Request(0, 253 - 2), "127.0.48.125", Base() + 24));
    a = gateway.Receive();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bytes[7], 6);

    // Nobody behind the gateway has address 240 (installation 14), and installation 1 is reached
    // directly, not through the gateway.
    ASSERT_TRUE(gateway.Send(Request(0, 240), "127.0.48.125", Base() + 24));
    ASSERT_TRUE(gateway.Send(Request(0, 253), "127.0.48.125", Base() + 24));
    // One wait covers both requests, as neither may produce an answer.
    EXPECT_FALSE(gateway.Receive(200));
    auto log = plant.RequestLog();
    // Requests that reach no controller are left out of the log, so four sent leave two entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].installation, 5);
    EXPECT_TRUE(log[0].viaGateway);
    EXPECT_EQ(log[1].installation, 3);
}

// Each fault is switched off before the next is set, so every answer shows one fault alone. The
// final comparison with a default FaultSettings proves that the commands undo themselves fully.
TEST_F(SimPlantTest, FaultsChangeTheAnswersAsAsked) {
    auto poll = [&]() {
        pc1.Send(Request(0, 101), "127.0.48.101", Base());
        return pc1.Receive(300);
    };
    EXPECT_EQ(Do("wronghead 1 on"), "ok");
    auto a = poll();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bytes[0], 0x31);

    EXPECT_EQ(Do("wronghead 1 off"), "ok");
    EXPECT_EQ(Do("truncate 1 40"), "ok");
    a = poll();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bytes.size(), 40u);

    EXPECT_EQ(Do("truncate 1 off"), "ok");
    EXPECT_EQ(Do("otherport 1 on"), "ok");
    a = poll();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->from.address, (127u << 24) | (48u << 8) | 101u);
    // A fixed port next to the plant's own: a port the system picks could be another test's.
    EXPECT_EQ(a->from.port, Base() + 25);

    EXPECT_EQ(Do("otherport 1 off"), "ok");
    EXPECT_EQ(Do("delay 1 150"), "ok");
    // The clock starts before sending, so the measured time includes the whole delay. The limit of
    // 140 leaves 10 ms of slack below the 150 asked for.
    auto sent = std::chrono::steady_clock::now();
    a = poll();
    ASSERT_TRUE(a);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(140));

    EXPECT_EQ(Do("delay 1 0"), "ok");
    // The first number is the installation and the second the probability, so this loses every
    // answer.
    EXPECT_EQ(Do("drop 1 1"), "ok");
    EXPECT_FALSE(poll());
    EXPECT_EQ(Do("drop 1 0"), "ok");
    EXPECT_EQ(Do("silent 1"), "ok");
    EXPECT_FALSE(poll());
    EXPECT_EQ(Do("resume 1"), "ok");
    EXPECT_TRUE(poll());
    EXPECT_EQ(plant.Faults(1), FaultSettings{});
}

TEST_F(SimPlantTest, DropProbabilityLosesAboutThatShare) {
    EXPECT_EQ(Do("drop 2 0.5"), "ok");
    // All requests go out before the first answer is read, so the answers queue at the client's
    // socket. The loop below ends at the first wait that brings nothing.
    for (int k = 0; k < 200; ++k)
        pc2.Send(Request(0, 102), "127.0.48.102", Base() + 1);
    int answered = 0;
    while (pc2.Receive(300))
        ++answered;
    // About 100 of 200 answers are expected, with a standard deviation near 7. Limits 40 away on
    // either side make a chance failure very unlikely while still catching a probability that is
    // ignored.
    EXPECT_GT(answered, 60);
    EXPECT_LT(answered, 140);
}

TEST_F(SimPlantTest, ControlLanguageDrivesProgramsAndModes) {
    EXPECT_EQ(Do("start 3 12"), "ok");
    EXPECT_EQ(plant.Status(3)->programState, 3);
    EXPECT_EQ(plant.Status(3)->programNumber, 12);
    // State 3 is a running program and 9 an ended one. A second start is refused with the number
    // of the running program and does not replace it.
    EXPECT_NE(Do("start 3 13").find("error: program 12 is running"), std::string::npos);
    EXPECT_EQ(Do("stop 3"), "ok");
    EXPECT_EQ(plant.Status(3)->programState, 9);
    EXPECT_EQ(Do("mode 5 0x13"), "ok");
    EXPECT_EQ(plant.Status(5)->operatingMode, 0x13);
    EXPECT_EQ(Do("status 5").rfind("ok installation=5 state=0", 0), 0u) << Do("status 5");
    // Silence concerns the answers to the PC; the commands after this still get their replies.
    EXPECT_EQ(Do("silent all"), "ok");
    EXPECT_TRUE(plant.Faults(1).silent && plant.Faults(5).silent);

    // Covers an absent installation, values out of range, missing or unreadable arguments, an
    // unknown verb and an empty line. Program 12 was stopped above, so "start 3 100" fails for its
    // number and not because something is running.
    for (const char* bad : {"start 4 1", "start 3 100", "start 3", "mode 1 300", "drop 1 2", "truncate 1 x",
                            "wronghead 1 maybe", "fly 1", "", "status 0"}) {
        EXPECT_EQ(Do(bad).rfind("error", 0), 0u) << bad;
    }
    auto list = Do("list");
    EXPECT_NE(list.find("installation=1 "), std::string::npos);
    EXPECT_NE(list.find("installation=5 "), std::string::npos);
}

TEST_F(SimPlantTest, ProgramTimeRunsAtTheTimeScale) {
    plant.SetTimeScale(600);
    EXPECT_EQ(Do("start 1 1"), "ok");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto s = plant.Status(1);
    // Program time may go into the step or into waiting for the chamber, so both are added. Each
    // finished step counts as 600 seconds, which keeps the sum from falling back when the step
    // clock restarts.
    int seconds = s->stepMinutes * 60 + s->stepSeconds + s->waitMinutes * 60 + s->waitSeconds +
                  (s->stepNumber - 1) * 600;
    // 0.3 s * 600 = 180 program seconds; asking for 120 leaves room for a plant that lags by a
    // tenth of a second.
    EXPECT_GE(seconds, 120) << "0.3 s at 600 is three program minutes";
}

TEST_F(SimPlantTest, ControlPortAnswersOnLoopback) {
    ControlPort control(plant);
    std::string error;
    ASSERT_TRUE(control.Start(Base() + 30, error)) << error;
    LoopbackClient client(Base() + 31);
    std::string line = "start 2 4";
    ASSERT_TRUE(
        client.Send(std::vector<std::uint8_t>(line.begin(), line.end()), "127.0.0.1", control.Port()));
    auto reply = client.Receive();
    ASSERT_TRUE(reply);
    // Over the socket the reply ends in a newline, though the request had none; the same command
    // through Do gives a bare "ok".
    EXPECT_EQ(std::string(reply->bytes.begin(), reply->bytes.end()), "ok\n");
    EXPECT_EQ(plant.Status(2)->programNumber, 4);
}

// Stands outside the fixture because these plants must fail to start, while SetUp would demand a
// running one. Base() looks at the test name alone, so the table above still serves it.
TEST(SimPlantStart, RefusesANonLoopbackNetworkAndBusyPorts) {
    SimConfig config = Plant();
    config.network = "192.168.48";
    SimPlant foreign(config);
    std::string error;
    EXPECT_FALSE(foreign.Start(error));
    EXPECT_NE(error.find("loopback"), std::string::npos);

    config = Plant();
    // The base becomes 65505 and the gateway port 65529, still below the limit of 65535. Start has
    // to count the additional port as well.
    config.portBase = 65535 - 30;  // the gateway fits, its other port would not
    SimPlant high(config);
    EXPECT_FALSE(high.Start(error));
    EXPECT_NE(error.find("no room"), std::string::npos) << error;

    SimConfig a = Plant();
    a.portBase = Base();
    SimPlant first(a);
    ASSERT_TRUE(first.Start(error)) << error;
    // The first plant is still alive and holds its ports, so the same configuration cannot start
    // twice. The message must name the address and port that were taken.
    SimPlant second(a);
    EXPECT_FALSE(second.Start(error));
    EXPECT_NE(error.find("127.0.48.101:" + std::to_string(Base())), std::string::npos) << error;
}

}  // namespace
}  // namespace kalvent
