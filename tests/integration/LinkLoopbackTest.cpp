// The link against misbehaving controllers on loopback: real sockets, real threads, real pauses.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "core/ControllerProtocol.h"
#include "link/Connect.h"
#include "link/Supervisor.h"
#include "support/FakeController.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::FakeController;

// Waits up to `limit` for `condition`; returns whether it came true.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (condition())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

struct RecorderCalls final : RecorderPort {
    std::mutex mutex;
    std::set<int> ticked, closed;
    int closeAll = 0;
    void Tick(int i) override {
        std::lock_guard lock(mutex);
        ticked.insert(i);
    }
    void CloseProtocol(int i) override {
        std::lock_guard lock(mutex);
        closed.insert(i);
    }
    void CloseAll() override {
        std::lock_guard lock(mutex);
        ++closeAll;
    }
};

// A plant on 127.0.48.x: `direct` installations reached directly, `gateway` ones behind the
// gateway, each test on its own port base (the link tests use 24000..24799, 100 ports each).
struct Plant {
    test::TestContext t;
    Context& ctx = *t.ctx;
    UdpTransportFactory transports;
    RecorderCalls recorder;
    std::unique_ptr<Supervisor> supervisor;
    std::vector<std::unique_ptr<FakeController>> controllers;  // index = installation, null if none
    std::unique_ptr<FakeController> gateway;

    Plant(int portBase, std::vector<int> direct, std::vector<int> behindGateway) {
        ctx.settings.portBase = portBase;
        controllers.resize(kInstallations);
        for (int i : direct) {
            ctx.table.SetEntry(i, DeriveEntry({1, 0, 0, kEthernetDirect, 0, 0}, i));
            controllers[static_cast<std::size_t>(i)] = std::make_unique<FakeController>(
                ctx.settings.Address(DirectOctet(i)), static_cast<std::uint16_t>(portBase + i));
        }
        for (int i : behindGateway)
            ctx.table.SetEntry(i, DeriveEntry({1, 0, 0, kArcnetGateway, 0, 0}, i));
        if (!behindGateway.empty()) {
            gateway = std::make_unique<FakeController>(ctx.settings.Address(kGatewayOctet),
                                                       static_cast<std::uint16_t>(portBase + kGatewaySlot));
        }
        ctx.table.DeriveInstallationKinds();
        supervisor = std::make_unique<Supervisor>(ctx, nullptr, &recorder, transports);
        supervisor->Start();
    }
    ~Plant() { supervisor->Stop(); }

    // Images are written by the channel under the block lock; read them the same way.
    std::uint8_t RelayImageByte(int i) {
        std::lock_guard lock(ctx.blockLock);
        return ctx.Record(i).parameters.relay4700[0];
    }
    std::uint8_t InstallationImageByte(int i) {
        std::lock_guard lock(ctx.blockLock);
        return ctx.Record(i).parameters.installation4700[0];
    }

    bool Running(int slot) const {
        return ctx.linkControl.threadRunning[static_cast<std::size_t>(slot)].load() == 1;
    }
    FakeController& Direct(int i) { return *controllers[static_cast<std::size_t>(i)]; }
};

TEST(LinkLoopback, DirectAndGatewayChannelsServeEveryInstallation) {
    Plant p(24000, {0, 1}, {2, 3, 4});
    ASSERT_TRUE(
        WaitFor([&] { return p.gateway->RequestCount() >= 9 && p.Direct(1).RequestCount() >= 3; }, 3500ms));
    for (int slot = 0; slot < kThreadSlots; ++slot) {
        bool expected = slot == 0 || slot == 1 || slot == kGatewaySlot || slot == kSupervisorSlot;
        EXPECT_EQ(p.Running(slot), expected) << "slot " << slot;
    }
    // One exchange each, in turn: ARCNET addresses 251, 250, 249 of installations 3, 4, 5.
    auto seen = p.gateway->Requests();
    ASSERT_GE(seen.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(seen[k].address, 251 - k % 3) << k;
    EXPECT_EQ(p.Direct(0).Requests().front().address, 101);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.ctx.Record(i).status.Load().analogValue[0], 100) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.ctx.table.ReleasedFlag(i), 1) << i;

    // A transfer to installation 4 holds the gateway on it.
    p.ctx.linkControl.transferDirection = TransferDirection::Upload;
    p.ctx.linkControl.transferInstallation = 3;
    const std::size_t from = p.gateway->RequestCount();
    ASSERT_TRUE(WaitFor([&] { return p.gateway->RequestCount() >= from + 12; }, 2000ms));
    p.ctx.linkControl.transferInstallation = -1;
    seen = p.gateway->Requests();
    for (std::size_t k = from + 2; k < from + 12; ++k)
        EXPECT_EQ(seen[k].address, 250) << k;

    // The recorder is ticked for every configured installation and told to close the others.
    ASSERT_TRUE(WaitFor(
        [&] {
            std::lock_guard lock(p.recorder.mutex);
            return p.recorder.ticked.size() == 5;
        },
        1500ms));
    {
        std::lock_guard lock(p.recorder.mutex);
        EXPECT_EQ(p.recorder.ticked, (std::set<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(p.recorder.closed.count(5), 1u);
        EXPECT_EQ(p.recorder.closed.count(0), 0u);
    }
    p.supervisor->Stop();
    for (int slot = 0; slot < kThreadSlots; ++slot)
        EXPECT_FALSE(p.Running(slot)) << slot;
    EXPECT_EQ(p.recorder.closeAll, 1);
}

TEST(LinkLoopback, SilentControllerIsAskedFourTimesThenItsChannelRestarts) {
    Plant p(24100, {0}, {});
    ASSERT_TRUE(WaitFor([&] { return p.Direct(0).RequestCount() >= 1; }, 2500ms));
    p.Direct(0).SetMode(FakeController::Mode::Silent);
    const std::size_t before = p.Direct(0).RequestCount();
    ASSERT_TRUE(WaitFor([&] { return !p.Running(0); }, 3000ms));
    const auto ended = Clock::now();
    auto seen = p.Direct(0).Requests();
    // Four unanswered requests (one may have been on its way when the controller fell silent).
    EXPECT_GE(seen.size() - before, 3u);
    EXPECT_LE(seen.size() - before, 4u);
    const std::size_t last = seen.size() - 1;
    ASSERT_GE(last, 3u);
    for (std::size_t k = last - 2; k <= last; ++k) {
        auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(seen[k].at - seen[k - 1].at).count();
        EXPECT_GE(gap, 480) << k;
        EXPECT_LE(gap, 700) << k;
    }
    // Within a second a new thread polls it again, and once it answers it is polled normally.
    p.Direct(0).SetMode(FakeController::Mode::Answer);
    p.Direct(0).SetValue(321);
    ASSERT_TRUE(WaitFor([&] { return p.Direct(0).RequestCount() > seen.size(); }, 1200ms));
    EXPECT_LE(Clock::now() - ended, 1200ms);
    EXPECT_TRUE(p.Running(0));
    ASSERT_TRUE(WaitFor([&] { return p.ctx.Record(0).status.Load().analogValue[0] == 321; }, 500ms));
    const std::size_t polled = p.Direct(0).RequestCount();
    std::this_thread::sleep_for(500ms);
    EXPECT_GE(p.Direct(0).RequestCount() - polled, 7u);  // about 20 per second
}

TEST(LinkLoopback, ForeignSendersChangeNothing) {
    Plant p(24200, {0}, {});
    p.Direct(0).SetValue(100);
    ASSERT_TRUE(WaitFor([&] { return p.ctx.Record(0).status.Load().analogValue[0] == 100; }, 2500ms));

    // Another host floods the channel's port with well-formed answers.
    UdpSocket intruder;
    std::string error;
    Ipv4Endpoint from, to;
    ASSERT_TRUE(ParseIpv4("127.0.48.200", 24290, from));
    ASSERT_TRUE(ParseIpv4("127.0.0.1", 24200, to));
    ASSERT_TRUE(intruder.Open(from, 50, error)) << error;
    std::vector<std::uint8_t> forged(frame::kAnswerPayloadOffset + 50, 0x11);
    forged[0] = 0x30;
    forged[1] = 0xA5;
    StatusRecord s;
    s.answerCommand = cmd::kReadInstallation4700;
    s.analogValue[0] = 999;
    EncodeStatus(s, forged);
    const auto until = Clock::now() + 400ms;
    while (Clock::now() < until) {
        intruder.SendTo(to, forged);
        std::this_thread::sleep_for(2ms);
    }
    // And the controller's own address answers from a port it was not asked on.
    p.Direct(0).SetMode(FakeController::Mode::OtherPort);
    p.Direct(0).SetValue(777);
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(p.ctx.Record(0).status.Load().analogValue[0], 999);
    EXPECT_NE(p.ctx.Record(0).status.Load().analogValue[0], 777);
    EXPECT_EQ(p.InstallationImageByte(0), 0);
    EXPECT_GT(p.supervisor->ChannelAt(0).ForeignDatagrams(), 10u);
}

TEST(LinkLoopback, WrongHeadAndTruncatedAnswersAreNoAnswers) {
    Plant p(24300, {0}, {});
    ASSERT_TRUE(WaitFor([&] { return p.ctx.Record(0).status.Load().analogValue[0] == 100; }, 2500ms));
    p.Direct(0).SetValue(200);
    p.Direct(0).SetMode(FakeController::Mode::WrongHead);
    // A wrong head is no answer: after four time-outs the channel gives up (and is restarted).
    ASSERT_TRUE(WaitFor([&] { return !p.Running(0); }, 3000ms));
    EXPECT_EQ(p.ctx.Record(0).status.Load().analogValue[0], 100);

    p.Direct(0).SetMode(FakeController::Mode::Truncated);
    {
        std::lock_guard lock(p.ctx.blockLock);
        p.ctx.Record(0).parameters.relay4700.fill(0x77);
    }
    p.ctx.Record(0).parameterRequest.fetch_or(0x40);
    // The polls carry no payload and are whole; the cut relay answers are asked again until the
    // channel gives up on them, and none is stored.
    ASSERT_TRUE(WaitFor([&] { return p.ctx.Record(0).status.Load().analogValue[0] == 200; }, 4000ms));
    ASSERT_TRUE(WaitFor([&] { return p.ctx.Record(0).parameterRequest.load() == 0; }, 1000ms));
    ASSERT_TRUE(WaitFor([&] { return p.ctx.Record(0).pendingCommand.load() == 0; }, 4000ms));
    EXPECT_EQ(p.RelayImageByte(0), 0x77);

    p.Direct(0).SetMode(FakeController::Mode::Answer);
    p.ctx.Record(0).parameterRequest.fetch_or(0x40);
    ASSERT_TRUE(WaitFor([&] { return p.RelayImageByte(0) == 1; }, 1000ms));
}

TEST(LinkLoopback, ConnectRestartsEveryChannelWithinTwoSeconds) {
    Plant p(24400, {0, 1}, {2, 3});
    ASSERT_TRUE(WaitFor([&] { return p.Running(0) && p.Running(1) && p.Running(kGatewaySlot); }, 2500ms));
    ASSERT_TRUE(WaitFor([&] { return p.gateway->RequestCount() > 0; }, 500ms));

    Connect(p.ctx);
    const auto connected = Clock::now();
    // Every thread ends (and closes its socket) ...
    ASSERT_TRUE(WaitFor([&] { return !p.Running(0) && !p.Running(1) && !p.Running(kGatewaySlot); }, 1000ms));
    EXPECT_EQ(p.ctx.table.ReleasedFlag(0), 0);
    // ... and all come back within two supervisor seconds, polling on fresh sockets.
    ASSERT_TRUE(WaitFor([&] { return p.Running(0) && p.Running(1) && p.Running(kGatewaySlot); }, 2500ms));
    EXPECT_LE(Clock::now() - connected, 2100ms);
    const auto counts =
        std::array{p.Direct(0).RequestCount(), p.Direct(1).RequestCount(), p.gateway->RequestCount()};
    ASSERT_TRUE(WaitFor(
        [&] {
            return p.Direct(0).RequestCount() > counts[0] && p.Direct(1).RequestCount() > counts[1] &&
                   p.gateway->RequestCount() > counts[2];
        },
        500ms));
    EXPECT_EQ(p.ctx.linkControl.linkState.load(), LinkState::Running);
    EXPECT_EQ(p.ctx.table.ReleasedFlag(3), 1);
}

TEST(LinkLoopback, RemovingAnInstallationEndsItsThreadAtOnce) {
    Plant p(24500, {0, 1}, {});
    ASSERT_TRUE(
        WaitFor([&] { return p.Running(0) && p.Running(1) && p.Direct(1).RequestCount() > 0; }, 2500ms));
    p.ctx.table.SetEntry(1, DeriveEntry({}, 1));
    StopChannelOf(p.ctx, 1);
    ASSERT_TRUE(WaitFor([&] { return !p.Running(1); }, 600ms));
    const std::size_t count = p.Direct(1).RequestCount();
    std::this_thread::sleep_for(1500ms);  // the supervisor's next seconds start nothing for it
    EXPECT_FALSE(p.Running(1));
    EXPECT_EQ(p.Direct(1).RequestCount(), count);
    EXPECT_TRUE(p.Running(0));
}

}  // namespace
}  // namespace kalvent
