/*
 * Checks ParameterStore from the byte layout of its blocks to the frames that leave for the
 * controller. Values enter as page texts, as defaults or as controller answers, and end in two
 * byte arrays of the context that are also what the files hold. Outgoing sets are copied with
 * their pair into the record's images and flagged by request bits, which SentFrame follows on into
 * a finished frame. The fixture records arrival events, so the tests also see when an answer is
 * announced. Many tests fill a block with 0xEE first, so that bytes a call must leave alone can be
 * told from bytes it writes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "core/StatusRecord.h"
#include "link/BuildRequest.h"
#include "link/DispatchParameterRequest.h"
#include "parameters/ParameterStore.h"
#include "parameters/ParameterText.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

class RecordingEvents final : public LinkEvents {
  public:
    // The member order matters, since ParameterSetArrived fills this from a braced list.
    struct Arrival {
        int installation;
        ParameterSet set;
        bool toka2700;
    };
    void ParameterSetArrived(int installation, ParameterSet set, bool toka2700) override {
        arrivals.push_back({installation, set, toka2700});
    }
    std::vector<Arrival> arrivals;
};

class ParameterStoreTest : public ::testing::Test {
  protected:
    ParameterStoreTest() : store(*t.ctx, &events) {}

    // Configures installation i with the kind, reached directly (address 101 + i).
    void Configure(int i, int kind) {
        // Kinds count in steps of eight per model, with the sub-type added: 2 is Toka4700 sub-type
        // 2, 8 + 4 is Toka4700Klima sub-type 4 and 16 + 5 is Toka2700 sub-type 5. The entry holds
        // the kind plus one.
        t.ctx->table.SetEntry(i, DeriveEntry({static_cast<std::uint8_t>(kind + 1), 0, 0, 0, 0, 0}, i));
        // Kinds are derived from the entries, so this has to follow SetEntry.
        t.ctx->table.DeriveInstallationKinds();
    }

    // The texts a page shows for the installation's current values.
    std::vector<std::string> Texts(int i, ModelFamily model, ParameterSet set) {
        std::vector<std::string> texts;
        for (int k = 0; k < ParameterDefinitions::RowCount(model, set); ++k) {
            // The sub-type is passed along so that the scale used for the text belongs to this
            // installation's own definition.
            auto d = ParameterDefinitions::Definition(model, set, k,
                                                      SubTypeOfKind(t.ctx->table.InstallationKind(i)));
            texts.push_back(FormatValue(store.Value(i, set, k), d.scaleIndex));
        }
        return texts;
    }

    // The order of these three matters: the store is constructed from t and events, and members
    // are initialised in the order of declaration.
    test::TestContext t;
    RecordingEvents events;
    ParameterStore store;
};

TEST_F(ParameterStoreTest, FileLayoutOffsets) {
    InstallationBlock inst{};
    inst[0] = 0xA1;
    // The last byte of the last installation lands at 114 + 50 * 23 + 49 = 1313, directly before
    // the calibration sets that begin at 1314.
    inst[49] = 0xA2;
    store.SetInstallation(23, inst);
    CalibrationBlock calib{};
    calib[0] = -2;  // 0xFFFE little-endian
    // Word 31 is the last of the set and occupies bytes 62 and 63, low byte first.
    calib[31] = 0x1234;
    store.SetCalibration(1, calib);
    RelayBlock relay{};
    relay[79] = 0x5A;
    store.SetRelay(2, relay);
    const auto& m = t.ctx->parameterBlock;
    EXPECT_EQ(m[114 + 50 * 23], 0xA1);
    EXPECT_EQ(m[114 + 50 * 23 + 49], 0xA2);
    EXPECT_EQ(m[1314 + 64], 0xFE);
    EXPECT_EQ(m[1314 + 64 + 1], 0xFF);
    EXPECT_EQ(m[1314 + 64 + 62], 0x34);
    EXPECT_EQ(m[1314 + 64 + 63], 0x12);
    EXPECT_EQ(t.ctx->relayParameterBlock[80 * 2 + 79], 0x5A);
    EXPECT_EQ(store.Calibration(1)[0], -2);
}

TEST_F(ParameterStoreTest, NetworkAddressIsForcedAndPairRecomputed) {
    Configure(4, 2);  // Toka 4700, address 105
    // Forty-seven values summing to 300 and a typed address that must be ignored.
    std::vector<std::string> texts(48, "0");
    // The filled rows give 77 + 200 + 10 + 13 = 300, more than a byte holds, so the sum has to
    // wrap.
    texts[1] = "77";
    texts[6] = "200";
    texts[9] = "10";
    texts[10] = "13";
    texts[47] = "999";
    store.StoreValues(4, ModelFamily::Toka4700, ParameterSet::Installation, texts);
    auto block = store.Installation(4);
    EXPECT_EQ(block[47], 105);
    // 77 + 200 + 10 + 13 + 105 = 405, mod 256 = 149.
    EXPECT_EQ(block[48], 149);
    // The second byte is the negated sum, 107 here, so that both together give 0 modulo 256.
    EXPECT_EQ(block[49], 256 - 149);

    Configure(5, 2);
    // Replaces the entry that Configure made, so the stored address has to come from the table and
    // not from the index.
    t.ctx->table.SetEntry(5, {3, 1, 1, 0, 106, 0});  // an address of 0 makes the sum exactly the values
    texts[47] = "12";
    // The typed 12 is dropped like the 999 above, which leaves 300 as the sum.
    store.StoreValues(5, ModelFamily::Toka4700, ParameterSet::Installation, texts);
    block = store.Installation(5);
    EXPECT_EQ(block[47], 0);
    EXPECT_EQ(block[48], 44);  // 300 mod 256
    EXPECT_EQ(block[49], 212);
}

TEST_F(ParameterStoreTest, MissingTextsCountAsZero) {
    Configure(1, 0);
    InstallationBlock before{};
    // The texts stop after two rows, so a 0 further on must have been written over 0xEE by
    // StoreValues.
    before.fill(0xEE);
    store.SetInstallation(1, before);
    std::vector<std::string> texts = {"3", "12"};
    store.StoreValues(1, ModelFamily::Toka4700, ParameterSet::Installation, texts);
    auto block = store.Installation(1);
    EXPECT_EQ(block[0], 3);
    EXPECT_EQ(block[1], 12);
    // Stops before row 47, which has no text either but receives the address 102.
    for (std::size_t k = 2; k < 47; ++k)
        EXPECT_EQ(block[k], 0) << k;
    EXPECT_EQ(block[47], 102);
    EXPECT_EQ(block[48], (3 + 12 + 102) % 256);
}

TEST_F(ParameterStoreTest, Toka2700PairAndUnusedBytes) {
    Configure(0, 16);
    InstallationBlock before{};
    before.fill(0xEE);
    store.SetInstallation(0, before);
    std::vector<std::string> texts(20, "1");
    store.StoreValues(0, ModelFamily::Toka2700, ParameterSet::Installation, texts);
    auto block = store.Installation(0);
    EXPECT_EQ(block[19], 101);
    // Nineteen ones and the address give 120, so the negated byte is 136. The text of row 19 does
    // not count, because the address replaces it.
    EXPECT_EQ(block[20], (19 + 101) % 256);
    EXPECT_EQ(block[21], (256 - 120) % 256);
    // This model uses 22 of the 50 bytes; the rest of the block must survive.
    for (std::size_t k = 22; k < 50; ++k)
        EXPECT_EQ(block[k], 0xEE) << k;
}

TEST_F(ParameterStoreTest, CalibrationPairWrapsInSixteenBits) {
    Configure(0, 0);
    std::vector<std::string> texts(30, "0");
    texts[0] = "32.000";  // 32000
    texts[2] = "32.000";  // 64000 -> wraps
    texts[1] = "-40000";  // already clamped on the page; stored narrowed
    store.StoreValues(0, ModelFamily::Toka4700, ParameterSet::Calibration, texts);
    auto c = store.Calibration(0);
    EXPECT_EQ(c[0], 32000);
    EXPECT_EQ(c[2], 32000);
    // The words are added as unsigned numbers, where wrapping is well defined. c[1] is taken as
    // stored, so the test checks the pair without fixing how the oversized text was narrowed.
    std::uint16_t sum = static_cast<std::uint16_t>(32000 + 32000 + static_cast<std::uint16_t>(c[1]));
    EXPECT_EQ(static_cast<std::uint16_t>(c[30]), sum);
    EXPECT_EQ(static_cast<std::uint16_t>(c[31]), static_cast<std::uint16_t>(0u - sum));
}

TEST_F(ParameterStoreTest, StoringShownTextsAgainChangesNothing) {
    Configure(3, 8 + 4);  // Klima sub-type 4: scale-10 rows
    store.Initialise(3, ModelFamily::Toka4700Klima, ParameterSet::Installation);
    auto texts = Texts(3, ModelFamily::Toka4700Klima, ParameterSet::Installation);
    // Takes the path of an entry on the page: the text 0.7 becomes the stored 7 in a row scaled by
    // ten, and is then formatted again.
    texts[12] = FormatValue(ConvertEntry(std::string_view("0.7"),
                                         ParameterDefinitions::Definition(ModelFamily::Toka4700Klima,
                                                                          ParameterSet::Installation, 12)),
                            1);
    EXPECT_EQ(texts[12], "    0.7");
    store.StoreValues(3, ModelFamily::Toka4700Klima, ParameterSet::Installation, texts);
    auto first = store.Installation(3);
    EXPECT_EQ(first[12], 7);
    // 0.7 has no exact binary form, so a conversion that cut off instead of rounding could lose a
    // step. Repeating the round trip would let such a drift add up.
    for (int round = 0; round < 5; ++round) {
        store.StoreValues(3, ModelFamily::Toka4700Klima, ParameterSet::Installation,
                          Texts(3, ModelFamily::Toka4700Klima, ParameterSet::Installation));
    }
    EXPECT_EQ(store.Installation(3), first);
}

TEST_F(ParameterStoreTest, InitialiseTakesSubTypeDefaultsAndAddress) {
    Configure(7, 16 + 5);  // Toka 2700 sub-type 5, address 108
    InstallationBlock before{};
    before.fill(0xEE);
    store.SetInstallation(7, before);
    store.Initialise(7, ModelFamily::Toka2700, ParameterSet::Installation);
    auto block = store.Installation(7);
    EXPECT_EQ(block[0], 5);
    EXPECT_EQ(block[3], 0);  // below Min 5, kept as the default says
    EXPECT_EQ(block[19], 108);
    // Initialise leaves the pair at 0, whereas StoreValues writes a computed one.
    EXPECT_EQ(block[20], 0);
    EXPECT_EQ(block[21], 0);
    EXPECT_EQ(block[22], 0xEE);
    EXPECT_EQ(block[49], 0xEE);
    // An entry in that row is clamped to Min.
    auto d = ParameterDefinitions::Definition(ModelFamily::Toka2700, ParameterSet::Installation, 3, 5);
    EXPECT_EQ(ConvertEntry(std::string_view("0"), d), 5);

    Configure(8, 8 + 7);  // Klima sub-type 7
    store.Initialise(8, ModelFamily::Toka4700Klima, ParameterSet::Installation);
    // Kind 15 splits into Toka4700Klima and sub-type 7, and index 8 gives address 109.
    EXPECT_EQ(store.Installation(8)[0], 7);
    EXPECT_EQ(store.Installation(8)[47], 109);
}

TEST_F(ParameterStoreTest, InitialiseCalibration) {
    Configure(0, 17);
    CalibrationBlock before{};
    before.fill(-1);
    store.SetCalibration(0, before);
    store.Initialise(0, ModelFamily::Toka2700, ParameterSet::Calibration);
    auto c = store.Calibration(0);
    // Even rows start at 1000 and odd rows at 0. The seven thousands add up to 7000, so the zeros
    // in words 14 and 15 are not a computed pair.
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(c[static_cast<std::size_t>(k)], k % 2 == 0 ? 1000 : 0);
    EXPECT_EQ(c[14], 0);
    EXPECT_EQ(c[15], 0);
    EXPECT_EQ(c[16], -1);  // not used by this model, left alone
}

TEST_F(ParameterStoreTest, Toka2700RelayTouchesOnlyTwoBytesPerColumn) {
    Configure(2, 16 + 3);
    RelayBlock before{};
    before.fill(0xEE);
    store.SetRelay(2, before);
    store.Initialise(2, ModelFamily::Toka2700, ParameterSet::Relay);
    auto defaults = ParameterDefinitions::DefaultRelay(ModelFamily::Toka2700, 3);
    auto relay = store.Relay(2);
    // A block has 16 columns of 5 bytes. This model uses the first 2 bytes of the first 10
    // columns, while its defaults lie packed: byte 6 is column 1, second byte, and takes
    // defaults[3].
    for (std::size_t b = 0; b < 80; ++b) {
        std::size_t c = b / 5, r = b % 5;
        if (c < 10 && r < 2) {
            EXPECT_EQ(relay[b], defaults[2 * c + r]) << b;
        } else {
            EXPECT_EQ(relay[b], 0xEE) << b;
        }
    }

    // An answer likewise changes only bytes 5c and 5c+1 of columns 0..9.
    std::vector<std::uint8_t> payload(22);
    // The payload carries 1 to 20 in packed order, followed by the two places of the pair.
    std::iota(payload.begin(), payload.begin() + 20, std::uint8_t{1});
    ASSERT_TRUE(store.AcceptAnswer(2, 0x36, payload));
    relay = store.Relay(2);
    for (std::size_t b = 0; b < 80; ++b) {
        std::size_t c = b / 5, r = b % 5;
        // Byte 6 again: column 1, second byte, so it receives the fourth payload byte, which is 4.
        EXPECT_EQ(relay[b], c < 10 && r < 2 ? 2 * c + r + 1 : 0xEE) << b;
    }
    ASSERT_EQ(events.arrivals.size(), 1u);
    EXPECT_EQ(events.arrivals[0].set, ParameterSet::Relay);
    EXPECT_TRUE(events.arrivals[0].toka2700);
}

TEST_F(ParameterStoreTest, RelayToggleUsesColumnAndRelayBits) {
    Configure(0, 16);
    // Toka 2700 R09 of step function 1: column 0, second byte, bit 0.
    store.ToggleRelay(0, 0, 8);
    EXPECT_EQ(t.ctx->relayParameterBlock[1], 0x01);
    EXPECT_TRUE(store.RelayOn(0, 0, 8));
    store.ToggleRelay(0, 0, 8);
    EXPECT_FALSE(store.RelayOn(0, 0, 8));
    // Column 15 and relay 39 give byte 5 * 15 + 4 = 79 and bit 7, the very end of the block.
    store.ToggleRelay(0, 15, 39);  // last cell of the 4700 table
    EXPECT_EQ(t.ctx->relayParameterBlock[79], 0x80);
}

TEST_F(ParameterStoreTest, WriteRequestFillsImageWithPairAndSetsBit) {
    Configure(0, 0);
    store.Initialise(0, ModelFamily::Toka4700, ParameterSet::Installation);  // relay stays all zero
    auto& record = t.ctx->Record(0);
    record.parameterRequest = request::kReadCalibration;  // a pending request of another set survives
    store.RequestWrite(0, ModelFamily::Toka4700, ParameterSet::Relay);
    // The image is the 80 relay bytes plus the pair, and the pair of an all-zero table is itself
    // zero.
    std::array<std::uint8_t, 82> zeros{};
    EXPECT_EQ(record.parameters.relay4700, zeros);
    EXPECT_EQ(record.parameterRequest.load(), request::kReadCalibration | request::kWriteRelay);

    store.RequestWrite(0, ModelFamily::Toka4700, ParameterSet::Installation);
    auto block = store.Installation(0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), record.parameters.installation4700.begin()));
    // Read and write bits of one set can be pending together; a request adds its bit and clears
    // none.
    store.RequestRead(0, ParameterSet::Installation);
    EXPECT_EQ(record.parameterRequest.load(), request::kReadCalibration | request::kWriteRelay |
                                                  request::kWriteInstallation | request::kReadInstallation);
}

TEST_F(ParameterStoreTest, Toka2700RelayWriteCarriesTwentyBytesAndPair) {
    Configure(1, 16);
    RelayBlock relay{};
    for (std::size_t b = 0; b < 80; ++b)
        relay[b] = static_cast<std::uint8_t>(b + 1);
    store.SetRelay(1, relay);
    store.RequestWrite(1, ModelFamily::Toka2700, ParameterSet::Relay);
    const auto& image = t.ctx->Record(1).parameters.relay2700;
    unsigned sum = 0;
    for (std::size_t c = 0; c < 10; ++c) {
        EXPECT_EQ(image[2 * c], 5 * c + 1);
        EXPECT_EQ(image[2 * c + 1], 5 * c + 2);
        sum += image[2 * c] + image[2 * c + 1];
    }
    // Column c contributes 10c + 3, which makes 480 over ten columns: the pair is 224 and 32.
    EXPECT_EQ(image[20], sum % 256);
    // The outer modulo matters when the sum is a multiple of 256, where the second byte must be 0
    // and not 256.
    EXPECT_EQ(image[21], (256 - sum % 256) % 256);
    EXPECT_EQ(t.ctx->Record(1).parameterRequest.load(), request::kWriteRelay);
}

// What actually goes out: the page's request, the channel's dispatch and the request frame.
std::vector<std::uint8_t> SentFrame(Context& ctx, int i, std::uint8_t variant) {
    // The variant has to be in the record before dispatch, as it belongs to the status the sending
    // side works from. The callers pass 1 for a Toka4700 and 5 for a Toka2700.
    StatusRecord status;
    status.controllerVariant = variant;
    ctx.Record(i).status.Store(status);
    DispatchParameterRequest(ctx.Record(i));
    std::vector<std::uint8_t> frame(350);
    BuildRequest(ctx, i, frame);
    return frame;
}

TEST_F(ParameterStoreTest, ZeroRelayTableGoesOutWithZeroPair) {
    Configure(0, 0);
    store.RequestWrite(0, ModelFamily::Toka4700, ParameterSet::Relay);
    auto frame = SentFrame(*t.ctx, 0, 1);
    // Byte 2 of the frame is the command, and the set starts at byte 38. The 82 bytes checked are
    // the 80 relay bytes and the pair.
    EXPECT_EQ(frame[2], 0x15);
    for (std::size_t k = 38; k < 38 + 82; ++k)
        EXPECT_EQ(frame[k], 0) << k;
}

TEST_F(ParameterStoreTest, Toka2700RelayGoesOutAsTwentyBytesAndPair) {
    Configure(4, 16 + 6);
    store.Initialise(4, ModelFamily::Toka2700, ParameterSet::Relay);
    store.RequestWrite(4, ModelFamily::Toka2700, ParameterSet::Relay);
    auto frame = SentFrame(*t.ctx, 4, 5);
    EXPECT_EQ(frame[2], 0x35);
    auto defaults = ParameterDefinitions::DefaultRelay(ModelFamily::Toka2700, 6);
    // The twenty packed bytes fill 38 to 57, which puts the pair at 58 and 59.
    EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), frame.begin() + 38));
    unsigned sum = std::accumulate(defaults.begin(), defaults.end(), 0u);
    EXPECT_EQ(frame[58], sum % 256);
    EXPECT_EQ((frame[58] + frame[59]) % 256, 0);
}

// One command the store accepts, with the set and model it belongs to; length is the number of
// payload bytes expected in the record's image.
struct AnswerCase {
    std::uint8_t command;
    ParameterSet set;
    bool toka2700;
    std::size_t length;
};

// ParameterStoreTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class AcceptAnswerTest : public ParameterStoreTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AcceptAnswerTest, StoresImageAndSetAndSignals) {
    const auto c = GetParam();
    // Longer than any of the sets, so the tail has to be ignored. Within the 82 bytes of the
    // longest one, the values 0x80 to 0xD1 are distinct and not zero.
    std::vector<std::uint8_t> payload(200);
    for (std::size_t k = 0; k < payload.size(); ++k)
        payload[k] = static_cast<std::uint8_t>(0x80 + k);
    ASSERT_TRUE(store.AcceptAnswer(9, c.command, payload));
    const auto& images = t.ctx->Record(9).parameters;
    // An answer is kept twice: as received in the record's image, checked first, and as the
    // installation's set in the store, checked after that.
    const std::uint8_t* image = nullptr;
    switch (c.set) {
        case ParameterSet::Installation:
            image = c.toka2700 ? images.installation2700.data() : images.installation4700.data();
            break;
        case ParameterSet::Calibration:
            image = c.toka2700 ? images.calibration2700.data() : images.calibration4700.data();
            break;
        case ParameterSet::Relay:
            image = c.toka2700 ? images.relay2700.data() : images.relay4700.data();
            break;
    }
    EXPECT_TRUE(std::equal(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(c.length), image));
    if (c.set == ParameterSet::Installation) {
        auto block = store.Installation(9);
        std::size_t n = c.toka2700 ? 22 : 50;
        EXPECT_TRUE(
            std::equal(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(n), block.begin()));
        if (c.toka2700) {
            // A copy running one byte too far would leave 0x96 here.
            EXPECT_EQ(block[22], 0);
        }
    } else if (c.set == ParameterSet::Calibration) {
        std::size_t n = c.toka2700 ? 32 : 64;
        // Compared as raw bytes, because the answer and the parameter block both hold the words
        // low byte first.
        const auto* p = t.ctx->parameterBlock.data() + 1314 + 64 * 9;
        EXPECT_TRUE(std::equal(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(n), p));
    } else if (!c.toka2700) {
        auto relay = store.Relay(9);
        // Compares 80 bytes; the pair that ends the payload stays in the image and has no place in
        // the relay block.
        EXPECT_TRUE(std::equal(relay.begin(), relay.end(), payload.begin()));
    }
    ASSERT_EQ(events.arrivals.size(), 1u);
    EXPECT_EQ(events.arrivals[0].installation, 9);
    EXPECT_EQ(events.arrivals[0].set, c.set);
    EXPECT_EQ(events.arrivals[0].toka2700, c.toka2700);
}

// Each set has two commands per model, and an answer to either is taken in the same way.
INSTANTIATE_TEST_SUITE_P(Commands, AcceptAnswerTest,
                         ::testing::Values(AnswerCase{0x11, ParameterSet::Installation, false, 50},
                                           AnswerCase{0x12, ParameterSet::Installation, false, 50},
                                           AnswerCase{0x13, ParameterSet::Calibration, false, 64},
                                           AnswerCase{0x14, ParameterSet::Calibration, false, 64},
                                           AnswerCase{0x15, ParameterSet::Relay, false, 82},
                                           AnswerCase{0x16, ParameterSet::Relay, false, 82},
                                           AnswerCase{0x31, ParameterSet::Installation, true, 22},
                                           AnswerCase{0x32, ParameterSet::Installation, true, 22},
                                           AnswerCase{0x33, ParameterSet::Calibration, true, 32},
                                           AnswerCase{0x34, ParameterSet::Calibration, true, 32},
                                           AnswerCase{0x35, ParameterSet::Relay, true, 22},
                                           AnswerCase{0x36, ParameterSet::Relay, true, 22}));

TEST_F(ParameterStoreTest, OtherCommandsAndShortPayloads) {
    // Long enough for any set, so it is the command that gets it turned down.
    EXPECT_FALSE(store.AcceptAnswer(0, 0x24, std::vector<std::uint8_t>(100, 1)));
    EXPECT_TRUE(events.arrivals.empty());
    InstallationBlock before{};
    before.fill(0xEE);
    store.SetInstallation(0, before);
    // One byte short of the 50 and, below, of the 22 that these commands need: the check comes
    // before anything is stored or announced.
    EXPECT_FALSE(store.AcceptAnswer(0, 0x12, std::vector<std::uint8_t>(49, 1)));
    EXPECT_FALSE(store.AcceptAnswer(0, 0x36, std::vector<std::uint8_t>(21, 1)));
    EXPECT_EQ(store.Installation(0), before);  // a short answer keeps the PC's set
    EXPECT_TRUE(events.arrivals.empty());
}

TEST_F(ParameterStoreTest, FilesRoundTripAndShortFileIsReportedAndTakenNot) {
    std::filesystem::create_directories(t.ctx->paths.Cfg());
    InstallationBlock inst{};
    inst.fill(7);
    store.SetInstallation(0, inst);
    RelayBlock relay{};
    relay.fill(9);
    store.SetRelay(23, relay);
    ASSERT_TRUE(store.SaveFile(ParameterFile::Parameters));
    ASSERT_TRUE(store.SaveFile(ParameterFile::Relays));
    // 114 bytes, then 24 sets of 50 and 24 sets of 64 give 2850; the relay file is 24 sets of 80.
    EXPECT_EQ(std::filesystem::file_size(t.ctx->paths.ParameterFile()), 2850u);
    EXPECT_EQ(std::filesystem::file_size(t.ctx->paths.RelayParameterFile()), 1920u);

    // Cleared first, so the sets compared below must have come from the files.
    store.SetInstallation(0, {});
    store.SetRelay(23, {});
    ASSERT_TRUE(store.LoadFile(ParameterFile::Parameters));
    ASSERT_TRUE(store.LoadFile(ParameterFile::Relays));
    EXPECT_EQ(store.Installation(0), inst);
    EXPECT_EQ(store.Relay(23), relay);

    {
        // The surrounding braces close the stream, so the two bytes are on disk before LoadFile
        // opens the file.
        std::ofstream shortFile(t.ctx->paths.RelayParameterFile(), std::ios::binary | std::ios::trunc);
        shortFile.write("\x01\x02", 2);
    }
    // A cut file is not half-applied: the store stays as it was.
    EXPECT_FALSE(store.LoadFile(ParameterFile::Relays));
    // Had the two bytes been copied, this block would begin with 1 and 2.
    EXPECT_EQ(store.Relay(0), RelayBlock{});
    EXPECT_EQ(store.Relay(23), relay);
    // A single message also shows that the successful saves and loads before it reported nothing.
    ASSERT_EQ(t.op.Messages().size(), 1u);
    EXPECT_EQ(t.op.Messages()[0].text, "M+R Parameterdatei kann nicht gelesen werden !\n\n>> " +
                                           t.ctx->paths.RelayParameterFile().string() + " <<");
}

TEST_F(ParameterStoreTest, MissingFileIsReportedAndStoreKept) {
    // Sets the first byte to 1 and the others to 0, a mark that the failed load must not wipe out.
    store.SetRelay(0, RelayBlock{1});
    EXPECT_FALSE(store.LoadFile(ParameterFile::Relays));
    EXPECT_EQ(store.Relay(0)[0], 1);
    auto messages = t.op.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_NE(messages[0].text.find("RParameter.dat <<"), std::string::npos);
}

}  // namespace
}  // namespace kalvent
