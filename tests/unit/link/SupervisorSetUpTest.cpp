// A channel whose socket cannot be opened (its port is taken by another program): the operator
// hears it once per channel with the address and the reason, the supervisor keeps trying, and
// a failure after the channel had opened again is told again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/InstallationTable.h"
#include "link/Supervisor.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

// Opens a quiet transport, or refuses like a port held by someone else.
struct SwitchableTransports final : TransportFactory {
    std::atomic<bool> refuse{true};
    std::atomic<int> opened{0};

    struct Quiet final : ChannelTransport {
        bool SendTo(const Ipv4Endpoint&, std::span<const std::uint8_t>) override { return true; }
        int ReceiveFrom(std::span<std::uint8_t>, Ipv4Endpoint&, int) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return -1;
        }
    };
    std::unique_ptr<ChannelTransport> Open(const Ipv4Endpoint&, int, std::string& error) override {
        if (refuse.load()) {
            error = "Address already in use";
            return nullptr;
        }
        ++opened;
        return std::make_unique<Quiet>();
    }
};

struct SupervisorSetUp : ::testing::Test {
    test::TestContext t;
    Context& ctx = *t.ctx;
    SwitchableTransports transports;
    std::unique_ptr<Supervisor> supervisor;

    SupervisorSetUp() {
        ctx.settings.portBase = 33800;
        ctx.table.SetEntry(2, DeriveEntry({1, 0, 0, kEthernetDirect, 0, 0}, 2));  // installation 3
        ctx.table.SetEntry(4, DeriveEntry({1, 0, 0, kArcnetGateway, 0, 0}, 4));   // 5 and 6 behind
        ctx.table.SetEntry(5, DeriveEntry({1, 0, 0, kArcnetGateway, 0, 0}, 5));   // the gateway
        ctx.table.DeriveInstallationKinds();
        // Long pauses: the channels that do open stay up while the test looks at them.
        supervisor =
            std::make_unique<Supervisor>(ctx, nullptr, nullptr, transports, LinkTiming{25, 500, 1000, 3});
    }
    ~SupervisorSetUp() override { supervisor->Stop(); }

    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& m : t.op.Messages()) {
            EXPECT_EQ(m.caption, "F E H L E R");
            EXPECT_EQ(m.icon, MessageIcon::Error);
            out.push_back(m.text);
        }
        return out;
    }
};

const char* const kDirect = "Anlage 3: 127.0.0.1:33802 kann nicht geöffnet werden (Address already in use)";
const char* const kGateway =
    "Anlagen 5, 6 (Gateway): 127.0.0.1:33824 kann nicht geöffnet werden (Address already in use)";

TEST_F(SupervisorSetUp, RefusedPortsAreToldOncePerChannelAndRetriedEverySecond) {
    for (int second = 0; second < 6; ++second)
        supervisor->LinkStep();
    EXPECT_EQ(Texts(), (std::vector<std::string>{kDirect, kGateway}));

    transports.refuse = false;
    supervisor->LinkStep();
    EXPECT_EQ(transports.opened.load(), 2);
    EXPECT_EQ(ctx.linkControl.threadRunning[2].load(), 1);
    EXPECT_EQ(ctx.linkControl.threadRunning[kGatewaySlot].load(), 1);
    EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(SupervisorSetUp, FailureAfterTheChannelHadOpenedIsToldAgain) {
    transports.refuse = false;
    supervisor->LinkStep();  // state 0 -> 1
    supervisor->LinkStep();  // opens both channels
    ASSERT_EQ(transports.opened.load(), 2);
    EXPECT_TRUE(Texts().empty());

    // "Connect": every channel ends and is opened afresh, but now the ports are taken.
    transports.refuse = true;
    ctx.linkControl.linkState = LinkState::Initialise;
    supervisor->LinkStep();
    for (int slot : {2, kGatewaySlot}) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (ctx.linkControl.threadRunning[static_cast<std::size_t>(slot)].load() != 0 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int second = 0; second < 4; ++second)
        supervisor->LinkStep();
    EXPECT_EQ(Texts(), (std::vector<std::string>{kDirect, kGateway}));
}

}  // namespace
}  // namespace kalvent
