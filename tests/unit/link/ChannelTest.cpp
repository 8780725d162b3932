/*
 * Drives a Channel through send and receive without a network: a Script supplies the datagrams to
 * be received and keeps the requests sent, and ScriptedTransport plays it to the channel. Tests
 * queue answers, run exchanges of two passes, and then look at the sent bytes, the installation
 * records, the retry count and the link control flags. ChannelFixture covers a channel bound to
 * one installation, GatewayFixture one channel serving several in turn. Answers must be queued
 * before the pass that receives them, since an empty script counts as a time-out.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "link/Channel.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

// A transport that replays a script of received datagrams and records what was sent.
struct Script {
    struct Datagram {
        std::vector<std::uint8_t> bytes;
        Ipv4Endpoint from;
        bool echo = false;  // command, address and block copied from the request last sent
    };
    std::deque<Datagram> incoming;  // an empty datagram vector with port 0 means a time-out
    std::vector<std::vector<std::uint8_t>> sent;
    bool sendFails = false;
};

// Holds only a reference, so a test can add datagrams and read the requests after the channel has
// taken over the transport. The script must outlive the channel; as a fixture member it does.
class ScriptedTransport final : public ChannelTransport {
  public:
    explicit ScriptedTransport(Script& s) : script_(s) {}
    bool SendTo(const Ipv4Endpoint&, std::span<const std::uint8_t> data) override {
        if (script_.sendFails)
            return false;
        script_.sent.emplace_back(data.begin(), data.end());
        return true;
    }
    // The time-out is not waited for: a time-out returns -1 at once, so tests of missed answers
    // take no time.
    int ReceiveFrom(std::span<std::uint8_t> buffer, Ipv4Endpoint& from, int) override {
        if (script_.incoming.empty())
            return -1;
        // The entry leaves the script before its port is looked at, so a scripted time-out is used
        // up and the next call gets the datagram behind it.
        auto d = std::move(script_.incoming.front());
        script_.incoming.pop_front();
        if (d.from.port == 0)
            return -1;
        // Bytes 2 to 5 are copied on receipt, not when the answer is queued, because only then is
        // it known which installation the gateway channel asked. The bytes behind them stay as
        // scripted.
        if (d.echo && !script_.sent.empty() && d.bytes.size() >= 6)
            std::copy_n(script_.sent.back().begin() + 2, 4, d.bytes.begin() + 2);
        // A datagram longer than the buffer is cut to fit, and the length returned is that of the
        // part copied.
        std::size_t n = std::min(d.bytes.size(), buffer.size());
        std::copy_n(d.bytes.begin(), n, buffer.begin());
        from = d.from;
        return static_cast<int>(n);
    }

  private:
    Script& script_;
};

// LinkShared needs a factory, but the tests hand over their transport through Attach, so this one
// opens nothing.
struct NoTransports final : TransportFactory {
    std::unique_ptr<ChannelTransport> Open(const Ipv4Endpoint&, int, std::string&) override {
        return nullptr;
    }
};

constexpr Ipv4Endpoint kPeer{0x7F003065, 21000};     // 127.0.48.101
constexpr Ipv4Endpoint kForeign{0x7F0030C8, 21000};  // 127.0.48.200

// Command and first analog value are chosen; address and block keep the defaults of StatusRecord,
// and tests that need others patch bytes 3 to 5 or set echo. The 82 payload bytes are 0x42, so a
// stored payload can be told from an area that is still 0 or 0xEE.
std::vector<std::uint8_t> Answer(std::uint8_t command, std::int16_t value, std::uint8_t head0 = 0x30) {
    std::vector<std::uint8_t> f(frame::kAnswerPayloadOffset + 82, 0);
    StatusRecord s;
    s.answerCommand = command;
    s.analogValue[0] = value;
    EncodeStatus(s, f);
    f[0] = head0;
    f[1] = 0xA5;
    for (std::size_t k = 88; k < f.size(); ++k)
        f[k] = 0x42;
    return f;
}

struct ChannelFixture : ::testing::Test {
    test::TestContext t;
    Context& ctx = *t.ctx;
    NoTransports factory;
    LinkShared shared{ctx, nullptr, factory, LinkTiming{}};
    Script script;

    // Every channel made here plays the fixture's one script, so requests of successive channels
    // end up in the same sent list.
    std::unique_ptr<Channel> Make(int slot, Ipv4Endpoint peer = kPeer) {
        auto ch = std::make_unique<Channel>(shared, slot);
        ch->Attach(std::make_unique<ScriptedTransport>(script), peer);
        ch->SetActive(true);
        return ch;
    }
    // The first pass sends and the second waits for the answer. The phase check catches a channel
    // that was left waiting by an earlier step, which would turn the two passes round.
    void Exchange(Channel& ch) {
        ASSERT_EQ(ch.Phase(), 0);
        ch.Pass();
        ch.Pass();
    }
};

// Two steps are needed: after the first only the request is out, and the second stores status and
// payload. The pending command is cleared by the answer, not by the send, so a lost answer leaves
// it to be sent again.
TEST_F(ChannelFixture, AnswerIsStoredAndConsumesThePendingCommand) {
    auto ch = Make(0);
    ctx.Record(0).pendingCommand = cmd::kReadRelay4700;
    script.incoming.push_back({Answer(cmd::kReadRelay4700, 2345), kPeer});
    EXPECT_EQ(ch->ChannelStep(), 0);
    ASSERT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(script.sent[0].size(), 350u);
    EXPECT_EQ(script.sent[0][2], cmd::kReadRelay4700);
    EXPECT_EQ(ch->ChannelStep(), 0);
    EXPECT_TRUE(ch->Answered());
    EXPECT_EQ(ctx.Record(0).status.Load().analogValue[0], 2345);
    EXPECT_EQ(ctx.Record(0).parameters.relay4700[0], 0x42);
    EXPECT_EQ(ctx.Record(0).pendingCommand.load(), 0);
}

// The answers fit the request in content, so only their sender can rule them out; the port counts
// as well as the address. One missed answer takes the retries down to 2.
TEST_F(ChannelFixture, ForeignDatagramsAreDroppedAndNotCountedAsAnswers) {
    auto ch = Make(0);
    ctx.Record(0).pendingCommand = cmd::kReadInstallation4700;
    // From another host, and from the right host but another port.
    script.incoming.push_back({Answer(cmd::kReadInstallation4700, 999), kForeign});
    script.incoming.push_back({Answer(cmd::kReadInstallation4700, 999), Ipv4Endpoint{kPeer.address, 21001}});
    script.incoming.push_back({{}, {}});  // then nothing within the time-out
    Exchange(*ch);
    EXPECT_FALSE(ch->Answered());
    EXPECT_EQ(ch->ForeignDatagrams(), 2u);
    EXPECT_EQ(ch->RetriesLeft(), 2);
    EXPECT_EQ(ctx.Record(0).status.Load().analogValue[0], 0);
    EXPECT_EQ(ctx.Record(0).parameters.installation4700[0], 0);
    EXPECT_EQ(ctx.Record(0).pendingCommand.load(), cmd::kReadInstallation4700);  // sent again next time
}

// A foreign datagram does not end the wait: the same pass reads on and takes the answer behind it,
// so no retry is lost.
TEST_F(ChannelFixture, ForeignDatagramBeforeTheRealAnswerIsSkipped) {
    auto ch = Make(0);
    script.incoming.push_back({Answer(0, 999), kForeign});
    script.incoming.push_back({Answer(0, 111), kPeer});
    Exchange(*ch);
    EXPECT_TRUE(ch->Answered());
    EXPECT_EQ(ctx.Record(0).status.Load().analogValue[0], 111);
}

// The sender is right here, yet the datagram is counted as foreign, because that count also covers
// content that does not match.
TEST_F(ChannelFixture, WrongHeadIsNoAnswer) {
    auto ch = Make(0);
    ctx.Record(0).pendingCommand = cmd::kReadCalibration4700;
    script.incoming.push_back({Answer(cmd::kReadCalibration4700, 555, 0x31), kPeer});
    script.incoming.push_back({{}, {}});
    Exchange(*ch);
    EXPECT_FALSE(ch->Answered());
    EXPECT_EQ(ch->RetriesLeft(), 2);
    EXPECT_EQ(ch->ForeignDatagrams(), 1u);
    EXPECT_EQ(ctx.Record(0).pendingCommand.load(), cmd::kReadCalibration4700);
    EXPECT_EQ(ctx.Record(0).status.Load().analogValue[0], 0);
}

// Three misses leave 2, 1 and 0 retries; the fourth finds none left. The channel then stops
// itself, marks its thread as stopped, sets the link back to StartChannels and asks for one
// restart. The script is empty, so each wait ends in a time-out.
TEST_F(ChannelFixture, FourthMissedAnswerGivesUp) {
    auto ch = Make(3);
    ctx.linkControl.linkState = LinkState::Running;
    ctx.Record(3).pendingCommand = cmd::kReadRelay4700;
    for (int n = 0; n < 3; ++n) {
        Exchange(*ch);
        EXPECT_EQ(ch->RetriesLeft(), 2 - n);
        EXPECT_EQ(ctx.linkControl.threadStop[3].load(), 0);
    }
    Exchange(*ch);
    EXPECT_EQ(script.sent.size(), 4u);
    for (const auto& f : script.sent)
        EXPECT_EQ(f[2], cmd::kReadRelay4700);  // the same request each time
    EXPECT_EQ(ctx.linkControl.threadStop[3].load(), 1);
    EXPECT_EQ(ctx.linkControl.linkState.load(), LinkState::StartChannels);
    EXPECT_FALSE(ch->Active());
    EXPECT_EQ(shared.restartRequests.load(), 1u);
}

TEST_F(ChannelFixture, GivingUpDropsAParameterRequestButKeepsAProgramBlock) {
    ctx.linkControl.linkState = LinkState::Running;
    for (std::uint8_t command : {cmd::kReadRelay4700, cmd::kReadStepSlots4700}) {
        // Cleared for the second round, or the stop mark of the first would satisfy the check
        // below without the channel having given up.
        ctx.linkControl.threadStop[0] = 0;
        auto ch = Make(0);
        ctx.Record(0).pendingCommand = command;
        for (int n = 0; n < 4; ++n)
            Exchange(*ch);
        EXPECT_EQ(ctx.linkControl.threadStop[0].load(), 1);
        // Pending after the restart, a refused parameter request would stand in for every poll.
        EXPECT_EQ(ctx.Record(0).pendingCommand.load(), command == cmd::kReadRelay4700 ? 0 : command);
    }
}

// Staying in phase 0 makes the next step send again instead of waiting for an answer to a request
// that never went out.
TEST_F(ChannelFixture, FailedSendStaysInSendPhase) {
    auto ch = Make(0);
    script.sendFails = true;
    EXPECT_EQ(ch->ChannelStep(), -1);
    EXPECT_EQ(ch->Phase(), 0);
}

struct CountingEvents final : LinkEvents {
    int overview = 0, calibration = 0, io = 0;
    std::vector<int> calibrationAt;
    int answers = 0;
    void OverviewChanged(int) override { ++overview; }
    // Keeps the overview count of that moment, which tells at which answer the call came and that
    // the overview was reported before it.
    void CalibrationInputsChanged() override { calibrationAt.push_back(overview); }
    void InputOutputStatesChanged() override { ++io; }
};

TEST_F(ChannelFixture, RefreshCountersFollowTheAnswers) {
    CountingEvents events;
    // The fixture's own LinkShared has no events, so this test builds a second one and its channel
    // by hand.
    LinkShared withEvents{ctx, &events, factory, LinkTiming{}};
    Channel ch(withEvents, 0);
    ch.Attach(std::make_unique<ScriptedTransport>(script), kPeer);
    ch.SetActive(true);
    for (int n = 0; n < 45; ++n) {
        script.incoming.push_back({Answer(0, 1), kPeer});
        ch.Pass();
        ch.Pass();
    }
    EXPECT_EQ(events.overview, 45);
    // The calibration inputs are reported at every 21st answer, so 45 answers give two calls, at
    // 21 and 42.
    EXPECT_EQ(events.calibrationAt, (std::vector<int>{21, 42}));
    EXPECT_EQ(events.io, 45 - 10);
}

// Addresses are 253 less the index, so indexes 2, 3 and 4 behind the gateway answer as 251, 250
// and 249. The tests recognise the installation served by this byte of the request.
struct GatewayFixture : ChannelFixture {
    void SetUp() override {
        // Installations 1 and 2 direct, 3..5 behind the gateway.
        for (int i = 0; i < 5; ++i) {
            auto type = i < 2 ? kEthernetDirect : kArcnetGateway;
            ctx.table.SetEntry(i, DeriveEntry({1, 0, 0, type, 0, 0}, i));
        }
    }
    // The echoed header makes each answer fit the request just sent, whichever installation it
    // went to, so the order is decided by the channel alone.
    std::vector<std::uint8_t> Served(Channel& ch, int exchanges) {
        std::vector<std::uint8_t> addresses;
        for (int n = 0; n < exchanges; ++n) {
            script.incoming.push_back({Answer(0, 1), kPeer, true});
            Exchange(ch);
            addresses.push_back(script.sent.back()[3]);
        }
        return addresses;
    }
};

TEST_F(GatewayFixture, ServesItsInstallationsInTurn) {
    auto gw = Make(kGatewaySlot);
    // The search starts behind this index. Nothing follows 23, so it wraps round, passes the two
    // direct installations and finds index 2 first.
    gw->SetGatewayIndex(23);
    EXPECT_EQ(Served(*gw, 7), (std::vector<std::uint8_t>{251, 250, 249, 251, 250, 249, 251}));
    EXPECT_EQ(ctx.Record(4).status.Load().analogValue[0], 1);
    EXPECT_EQ(ctx.Record(0).status.Load().analogValue[0], 0);
}

// The first exchange still goes to installation 3; from the second on only installation 4 is
// asked. Its poll is request 1, header block 0 follows as request 2, and request 5 has reached
// block 3.
TEST_F(GatewayFixture, ServesOnlyTheTransferringInstallation) {
    auto gw = Make(kGatewaySlot);
    gw->SetGatewayIndex(23);
    ctx.linkControl.transferInstallation = 3;
    ctx.linkControl.transferDirection = TransferDirection::Upload;
    auto served = Served(*gw, 6);
    EXPECT_EQ(served, (std::vector<std::uint8_t>{251, 250, 250, 250, 250, 250}));
    // The sequencer ran on each answer of installation 4 and asked for header blocks in order.
    EXPECT_EQ(script.sent[2][2], cmd::kReadHeaders4700);
    EXPECT_EQ(ReadU16(script.sent[2], 4), 0);
    EXPECT_EQ(ReadU16(script.sent[5], 4), 3);
    // With -1 no transfer runs, and the turn goes on behind installation 4 instead of starting
    // over: 249, 251, 250.
    ctx.linkControl.transferInstallation = -1;
    EXPECT_EQ(Served(*gw, 3), (std::vector<std::uint8_t>{249, 251, 250}));
}

// Both answers come from the gateway's own endpoint, so the address in the header is all that
// tells them apart. Matched by sender alone, 777 would land in the record of installation 3.
TEST_F(GatewayFixture, LateAnswerOfAnotherInstallationIsNotStored) {
    auto gw = Make(kGatewaySlot);
    gw->SetGatewayIndex(23);
    // Installation 3 (address 251) is asked; first comes a late answer of installation 5 (249)
    // with a running batch, then installation 3's own.
    auto late = Answer(0, 777);
    late[3] = 249;
    late[21] = 3;
    script.incoming.push_back({late, kPeer});
    script.incoming.push_back({Answer(0, 5), kPeer, true});
    Exchange(*gw);
    EXPECT_TRUE(gw->Answered());
    EXPECT_EQ(gw->ForeignDatagrams(), 1u);
    EXPECT_EQ(gw->CurrentInstallation(), 2);
    EXPECT_EQ(ctx.Record(2).status.Load().analogValue[0], 5);
    EXPECT_EQ(ctx.Record(2).status.Load().programState, 0);
    EXPECT_EQ(ctx.Record(4).status.Load().analogValue[0], 0);
}

TEST_F(GatewayFixture, UploadStoresOnlyWholeAnswersToTheBlockAsked) {
    auto gw = Make(kGatewaySlot);
    gw->SetGatewayIndex(2);  // installation 4 (index 3) comes next
    ctx.linkControl.transferInstallation = 3;
    ctx.linkControl.transferDirection = TransferDirection::Upload;
    script.incoming.push_back({Answer(0, 1), kPeer, true});
    Exchange(*gw);  // the poll's answer starts the sequence: header block 0 is asked next
    // A whole header block answer has 88 + 80 = 168 bytes; at 100 bytes only 12 of the 80 payload
    // bytes are left. Address 250 is that of index 3.
    auto block = [&](std::uint16_t b, std::size_t length) {
        auto f = Answer(cmd::kReadHeaders4700, 1);
        f.resize(length);
        f[3] = 250;
        WriteU16(f, 4, b);
        return f;
    };
    // The fill shows whether anything was stored: byte 0 belongs to block 0 and byte 80 is the
    // first of block 1. Neither may change, not even by the 12 bytes that did arrive.
    std::fill(ctx.Record(3).program4700.programHeaders.begin(),
              ctx.Record(3).program4700.programHeaders.end(), std::uint8_t{0xEE});
    // Block 0 cut short, an answer to block 1 that nobody asked for, then nothing: asked again.
    script.incoming.push_back({block(0, 100), kPeer});
    script.incoming.push_back({block(1, 168), kPeer});
    script.incoming.push_back({{}, {}});
    Exchange(*gw);
    EXPECT_FALSE(gw->Answered());
    EXPECT_EQ(gw->IncompleteAnswers(), 1u);
    EXPECT_EQ(gw->ForeignDatagrams(), 1u);
    EXPECT_EQ(ctx.Record(3).program4700.programHeaders[0], 0xEE);
    EXPECT_EQ(ctx.Record(3).program4700.programHeaders[80], 0xEE);
    script.incoming.push_back({block(0, 168), kPeer});
    Exchange(*gw);
    ASSERT_EQ(script.sent.size(), 3u);
    EXPECT_EQ(ReadU16(script.sent[1], 4), 0);
    EXPECT_EQ(ReadU16(script.sent[2], 4), 0);  // the same block again
    EXPECT_TRUE(gw->Answered());
    EXPECT_EQ(ctx.Record(3).program4700.programHeaders[0], 0x42);
    EXPECT_EQ(ctx.Record(3).program4700.programHeaders[80], 0xEE);
    // The sequence moves on to block 1 only now, after block 0 was stored whole; the short answer
    // and the foreign one did not advance it.
    EXPECT_EQ(ctx.Record(3).pendingBlock.load(), 1);
    ctx.linkControl.transferInstallation = -1;
}

// With no entry of the gateway type left, the search finds nobody to ask. The step reports -1, and
// no request goes out to a leftover address.
TEST_F(GatewayFixture, NothingBehindTheGatewaySendsNothing) {
    for (int i = 2; i < 5; ++i)
        ctx.table.SetEntry(i, {});
    auto gw = Make(kGatewaySlot);
    EXPECT_EQ(gw->ChannelStep(), -1);
    EXPECT_TRUE(script.sent.empty());
}

}  // namespace
}  // namespace kalvent
