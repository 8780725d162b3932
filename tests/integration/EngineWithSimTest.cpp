// The PC's link against the controller simulator on loopback: live values, restarts after a
// silent controller, every injected fault, and transfers through the gateway.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ControllerProtocol.h"
#include "link/Frame.h"
#include "support/SimEnginePlant.h"

namespace kalvent {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::SimEnginePlant;
using test::WaitUntil;

// One line for each installation: number, model, way of reaching it, then optional settings.
// Installations 1 and 2 have channels of their own, while 3, 4 and 5 share the gateway. In these
// tests p.Record() and the simulator take the installation number, but p.ctx.Record(),
// transferInstallation and BatchCounter() count from zero, so installation 5 is index 4 there.
constexpr const char* kMixedPlant =
    "1 4700 direct variant=2\n"
    "2 2700 direct\n"
    "3 4700klima gateway\n"
    "4 2700 gateway\n"
    "5 4700 gateway\n";

TEST(EngineWithSim, RecordsFollowTheSimulatedControllers) {
    SimEnginePlant p(27500, kMixedPlant, 60);
    ASSERT_TRUE(p.Ready()) << p.error;
    EXPECT_EQ(p.Do("start 1 3"), "ok");
    EXPECT_EQ(p.Do("start 4 7"), "ok");
    ASSERT_TRUE(WaitUntil(
        [&] {
            // State 3 is the running program that the two start commands asked for. The variants
            // show that every record was filled by its own controller, including those that were
            // not started.
            return p.Record(1).programState == 3 && p.Record(4).programState == 3 &&
                   p.Record(3).controllerVariant == 6 && p.Record(5).controllerVariant == 1 &&
                   IsToka2700(p.Record(2).controllerVariant);
        },
        5000ms));
    EXPECT_EQ(p.Record(1).controllerVariant, 2);
    EXPECT_EQ(p.Record(4).controllerVariant, 5);
    EXPECT_EQ(p.Record(1).programNumber, 3);
    EXPECT_EQ(p.Record(4).programNumber, 7);
    EXPECT_EQ(p.Record(1).operatingMode, mode::kAutomatic);

    // A second later (a program minute) the record has moved on with the controller.
    StatusRecord before = p.Record(1);
    std::this_thread::sleep_for(1200ms);
    StatusRecord after = p.Record(1);
    StatusRecord truth = *p.sim->Status(1);
    // Adds the step clock and the wait clock in seconds, so it does not matter which of the two is
    // counting. A step time of 2 minutes 5 seconds with no wait gives 125. Only a difference is
    // asked for, since a new step may set the clock back.
    EXPECT_NE(before.stepSeconds + 60 * before.stepMinutes + 60 * before.waitMinutes + before.waitSeconds,
              after.stepSeconds + 60 * after.stepMinutes + 60 * after.waitMinutes + after.waitSeconds);
    // The simulator is read after the record, so a measured value may have moved on a little in
    // between. The setpoint and the batch number must agree exactly.
    EXPECT_LE(std::abs(after.analogValue[0] - truth.analogValue[0]), 200);
    EXPECT_EQ(after.chamberSetpoint, truth.chamberSetpoint);
    EXPECT_EQ(after.batchNumber, truth.batchNumber);

    // The gateway serves 3, 4, 5, 3, 4, 5, ... one exchange each.
    std::vector<int> order;
    // The log holds the direct requests too; they run on channels of their own and would break up
    // the sequence.
    for (const auto& r : p.sim->RequestLog()) {
        if (r.viaGateway)
            order.push_back(r.installation);
    }
    // Needed for the loop below as well: with fewer than 12 entries the unsigned subtraction would
    // wrap round.
    ASSERT_GE(order.size(), 12u);
    // Looks at the last twelve entries, which are eleven neighbouring pairs, so the order during
    // start-up does not count.
    for (std::size_t k = order.size() - 12; k + 1 < order.size(); ++k) {
        EXPECT_EQ(order[k + 1], order[k] == 5 ? 3 : order[k] + 1) << k;
    }
}

TEST(EngineWithSim, SilentControllerIsAskedFourTimesThenPolledAgainByANewChannel) {
    SimEnginePlant p(27600, "1 4700 direct\n2 2700 direct\n");
    ASSERT_TRUE(p.Ready()) << p.error;
    ASSERT_TRUE(WaitUntil([&] { return p.Record(1).controllerVariant == 1; }, 4000ms));
    EXPECT_EQ(p.Do("silent 1"), "ok");
    const auto silentFrom = Clock::now();
    // Six requests are four from the old channel and at least two from its successor, enough to
    // measure both kinds of gap.
    ASSERT_TRUE(WaitUntil([&] { return p.RequestsOf(1, silentFrom).size() >= 6; }, 6000ms));
    auto asked = p.RequestsOf(1, silentFrom);
    // The request in flight when the controller fell silent may be the first of the four.
    for (std::size_t k = 1; k < 4; ++k) {
        auto gap = asked[k].at - asked[k - 1].at;
        EXPECT_GE(gap, 450ms) << k;
        EXPECT_LE(gap, 800ms) << k;
    }
    // The fifth comes from a new channel thread after the give-up, within the supervisor's second.
    auto restart = asked[4].at - asked[3].at;
    EXPECT_GE(restart, 450ms);
    // The gap holds the time-out of the fourth request and the wait for the supervisor: at most
    // 800 ms as accepted above plus one second, which stays below this limit.
    EXPECT_LE(restart, 2000ms);
    // The other channel went on undisturbed.
    EXPECT_GE(p.RequestsOf(2, silentFrom).size(), 40u);

    EXPECT_EQ(p.Do("resume 1"), "ok");
    EXPECT_EQ(p.Do("start 1 2"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return p.Record(1).programState == 3; }, 4000ms));
    const auto resumed = Clock::now();
    std::this_thread::sleep_for(1000ms);
    // At about 50 ms an exchange, one second has room for some 20 requests; 15 leaves a margin for
    // a busy machine.
    EXPECT_GE(p.RequestsOf(1, resumed).size(), 15u) << "polled normally once it answers";
}

TEST(EngineWithSim, WrongHeadAndForeignPortAnswersChangeNothing) {
    SimEnginePlant p(27700, "1 4700 direct\n2 2700 direct\n");
    ASSERT_TRUE(p.Ready()) << p.error;
    ASSERT_TRUE(WaitUntil([&] { return p.Record(1).controllerVariant == 1; }, 4000ms));

    EXPECT_EQ(p.Do("wronghead 1 on"), "ok");
    // Gives an exchange already under way time to finish before the program starts, so a good
    // answer sent earlier cannot bring the new state into the record.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(p.Do("start 1 4"), "ok");
    auto from = Clock::now();
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(p.Record(1).programState, 0) << "a wrong head stores nothing";
    // With at least 450 ms between unanswered requests, one second holds about three. A channel
    // that took the answers as valid would ask far more often.
    EXPECT_LE(p.RequestsOf(1, from).size(), 4u) << "and is no answer: the channel waits out its time-outs";

    EXPECT_EQ(p.Do("wronghead 1 off"), "ok");
    EXPECT_EQ(p.Do("otherport 1 on"), "ok");
    EXPECT_EQ(p.Do("stop 1"), "ok");
    from = Clock::now();
    std::this_thread::sleep_for(1300ms);
    EXPECT_EQ(p.Record(1).programState, 0) << "an answer from another port is not the controller's";
    EXPECT_LE(p.RequestsOf(1, from).size(), 4u) << "the channel waits out its time-outs";

    EXPECT_EQ(p.Do("clear 1"), "ok");
    // Once the answers count again, the record goes to 9, a state that neither check above had
    // seen. The stop had therefore reached the simulated controller, and only its answers were
    // being refused.
    ASSERT_TRUE(WaitUntil([&] { return p.Record(1).programState == 9; }, 4000ms));
}

TEST(EngineWithSim, TruncatedAndDelayedAnswers) {
    SimEnginePlant p(27800, "1 4700 direct\n2 2700 direct\n");
    ASSERT_TRUE(p.Ready()) << p.error;
    ASSERT_TRUE(WaitUntil([&] { return IsToka2700(p.Record(2).controllerVariant); }, 4000ms));

    // Header only: the status is taken, the calibration image is not overwritten.
    InstallationRecord& r = p.ctx.Record(1);
    // The channel writes the images under the block lock; so do the tests that look at them.
    auto calibration = [&] {
        // Returns a copy, so the caller compares it after the lock has been released.
        std::lock_guard lock(p.ctx.blockLock);
        return r.parameters.calibration2700;
    };
    {
        std::lock_guard lock(p.ctx.blockLock);
        // A marker pattern: as long as the first byte is still 0xEE, no answer has been stored
        // over the image.
        r.parameters.calibration2700.fill(0xEE);
    }
    EXPECT_EQ(p.Do("truncate 2 88"), "ok");
    // Started before the read is requested, so the running state is waiting to be seen as soon as
    // the polls come through again.
    EXPECT_EQ(p.Do("start 2 1"), "ok");
    auto from = Clock::now();
    // Setting the bit with fetch_or leaves other pending requests in place. This bit makes the
    // channel send the calibration read that is counted below.
    r.parameterRequest.fetch_or(0x20);
    // A cut answer is no answer: the read is asked again, nothing of it is stored.
    ASSERT_TRUE(WaitUntil(
        [&] {
            int reads = 0;
            for (const auto& q : p.RequestsOf(2, from))
                reads += q.command == cmd::kReadCalibration2700;
            return reads >= 3;
        },
        3000ms));
    EXPECT_EQ(calibration()[0], 0xEE);
    // After the give-up the read is dropped, and the polls, whole at 88 bytes, show the status.
    ASSERT_TRUE(WaitUntil([&] { return p.Record(2).programState == 3; }, 4000ms));
    EXPECT_EQ(calibration()[0], 0xEE);

    EXPECT_EQ(p.Do("truncate 2 off"), "ok");
    // The earlier request was dropped at the give-up, so the bit has to be set again.
    r.parameterRequest.fetch_or(0x20);
    std::array<std::uint8_t, 32> truth{};
    p.sim->WithController(2, [&](SimController& c) { truth = c.Memory().calibration2700; });
    ASSERT_TRUE(WaitUntil([&] { return calibration() == truth; }, 3000ms));

    // A late answer within the receive time-out is still an answer, just a slower one.
    EXPECT_EQ(p.Do("delay 1 300"), "ok");
    EXPECT_EQ(p.Do("start 1 9"), "ok");
    // Taken before the wait for program 9, so the count below covers that wait as well as the two
    // seconds. Two seconds alone hold five or six exchanges at 350 ms each.
    from = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return p.Record(1).programNumber == 9; }, 3000ms));
    std::this_thread::sleep_for(2000ms);
    auto n = p.RequestsOf(1, from).size();
    EXPECT_GE(n, 4u);
    EXPECT_LE(n, 9u) << "about one exchange per 350 ms instead of 50 ms";
}

TEST(EngineWithSim, LateAnswersThroughTheGatewayStayWithTheirInstallation) {
    // 5 idle and answering too late, 6 running a batch and answering slowly: each late answer
    // arrives while the gateway channel waits for the other installation.
    SimEnginePlant p(29700, "5 4700 gateway\n6 2700 gateway program=9 batch=6000\n", 1, true);
    ASSERT_TRUE(p.Ready()) << p.error;
    std::filesystem::create_directories(p.ctx.paths.Logs());
    // Both installations must show their own state first; otherwise the counters below would count
    // start-up values as mix-ups.
    ASSERT_TRUE(WaitUntil([&] { return p.Record(6).programState == 3 && p.Record(5).controllerVariant == 1; },
                          4000ms));
    EXPECT_EQ(p.Do("delay 5 700"), "ok");
    EXPECT_EQ(p.Do("delay 6 300"), "ok");
    const auto until = Clock::now() + 6s;
    int running5 = 0;
    int idle6 = 0;
    while (Clock::now() < until) {
        const StatusRecord five = p.Record(5);
        const StatusRecord six = p.Record(6);
        // Either sign is enough: installation 5 never runs a program here, and it must not show
        // the batch number of installation 6. Each comparison adds 0 or 1, so the sum is the
        // number of bad samples.
        running5 += five.programState == 3 || five.batchNumber == six.batchNumber;
        idle6 += six.programState != 3 || six.controllerVariant != 5;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(running5, 0) << "installation 5 showed installation 6's batch";
    EXPECT_EQ(idle6, 0) << "installation 6 showed installation 5's status";
    // The link is stopped before files and counters are looked at, so they no longer change during
    // the checks.
    p.supervisor->Stop();
    std::error_code ec;
    // The folder of an installation without a batch may not exist. Then is_empty returns false and
    // sets ec, which the right-hand side accepts.
    EXPECT_TRUE(std::filesystem::is_empty(p.ctx.paths.ProtocolFolder(5), ec) || ec);
    EXPECT_EQ(p.recorder->BatchCounter(4), 0);
    EXPECT_EQ(p.recorder->BatchCounter(5), 1);
    EXPECT_FALSE(std::filesystem::is_empty(p.ctx.paths.ProtocolFolder(6), ec));
}

TEST(EngineWithSim, UploadThroughTheGatewayReadsTheControllerAndHoldsTheGateway) {
    SimEnginePlant p(27900, "2 2700 gateway\n3 4700 gateway\n5 2700 gateway\n");
    ASSERT_TRUE(p.Ready()) << p.error;
    ASSERT_TRUE(WaitUntil([&] { return IsToka2700(p.Record(5).controllerVariant); }, 4000ms));
    p.sim->WithController(5, [](SimController& c) {
        for (std::size_t k = 0; k < c.Memory().steps2700.size(); ++k) {
            // Gives 7, 20, 33 and so on, wrapping at 256: position 19 holds 254 and position 20
            // holds 11. As 13 is odd, 256 neighbouring bytes all differ, so data stored at a wrong
            // offset shows up unless the shift is a multiple of 256.
            c.Memory().steps2700[k] = static_cast<std::uint8_t>(k * 13 + 7);
        }
        c.Memory().headers2700[399] = 0x99;
    });
    LinkControl& g = p.ctx.linkControl;
    g.transferDirection = TransferDirection::Upload;
    g.transferPhase = TransferPhase::Headers;
    g.nextBlock = 0;
    g.transferDone = 0;
    auto from = Clock::now();
    // Set last, when direction, phase and counters are already in place, since it names the
    // installation to transfer. Index 4 is installation 5, and -1 afterwards means none.
    g.transferInstallation = 4;
    ASSERT_TRUE(WaitUntil([&] { return g.transferDone == 1; }, 15000ms));
    // Taken before the gateway is released, so the polls that start again afterwards are not
    // counted as disturbances.
    auto until = Clock::now();
    g.transferInstallation = -1;
    g.transferDirection = TransferDirection::None;

    SimMemory truth;
    p.sim->WithController(5, [&](SimController& c) { truth = c.Memory(); });
    {
        std::lock_guard lock(p.ctx.blockLock);
        EXPECT_EQ(p.ctx.Record(4).program2700.steps, truth.steps2700);
        EXPECT_EQ(p.ctx.Record(4).program2700.programHeaders, truth.headers2700);
    }
    int others = 0, blocks = 0;
    for (const auto& q : p.sim->RequestLog()) {
        if (q.at < from || q.at > until)
            continue;
        if (q.installation != 5)
            ++others;
        if (q.command == cmd::kReadSteps2700 || q.command == cmd::kReadHeaders2700)
            ++blocks;
    }
    // An exact number: a block that was asked for twice or left out would change it.
    EXPECT_EQ(blocks, 94);
    EXPECT_LE(others, 1) << "only the exchange under way when the transfer began";
}

TEST(EngineWithSim, ParameterWriteReachesTheControllerBehindTheGateway) {
    SimEnginePlant p(28000, "3 4700 gateway\n4 2700 gateway\n");
    ASSERT_TRUE(p.Ready()) << p.error;
    ASSERT_TRUE(WaitUntil([&] { return p.Record(3).controllerVariant == 1; }, 4000ms));
    InstallationRecord& r = p.ctx.Record(2);
    {
        std::lock_guard lock(p.ctx.blockLock);
        // Gives each of the 82 bytes a different value: byte 0 becomes 0x5A and byte 81, which is
        // 0x51, becomes 0x0B.
        for (std::size_t k = 0; k < 82; ++k)
            r.parameters.relay4700[k] = static_cast<std::uint8_t>(k ^ 0x5A);
    }
    // Requested only when the image is complete and the lock released, so the channel cannot send
    // a half-filled image.
    r.parameterRequest.fetch_or(0x04);
    std::array<std::uint8_t, 82> stored{};
    ASSERT_TRUE(WaitUntil(
        [&] {
            p.sim->WithController(3, [&](SimController& c) { stored = c.Memory().relay4700; });
            // The last byte serves as the sign that the write has arrived; the whole image is
            // compared afterwards.
            return stored[81] == (81 ^ 0x5A);
        },
        3000ms));
    std::lock_guard lock(p.ctx.blockLock);
    EXPECT_EQ(stored, r.parameters.relay4700);
}

}  // namespace
}  // namespace kalvent
