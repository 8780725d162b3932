// The PC's program transfer sequencer, request builder and answer parser against a simulated
// controller, in-process: every area goes down and comes back unchanged.
#include <gtest/gtest.h>

#include <array>

#include "link/BuildRequest.h"
#include "link/Frame.h"
#include "link/ParseAnswer.h"
#include "link/StepTransfer.h"
#include "sim/SimController.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

// Drives one transfer to its end as a channel would; returns the number of block commands sent.
int RunTransfer(Context& ctx, int i, SimController& sim, TransferDirection direction) {
    // Callers pass a zero-based index, and the record, the request and the answer in the loop all
    // go by the same i.
    LinkControl& g = ctx.linkControl;
    InstallationRecord& r = ctx.Record(i);
    g.transferInstallation = static_cast<std::int8_t>(i);
    g.transferDirection = direction;
    // Every run starts at the headers with block 0 and transferDone cleared. The upload runs on
    // the same context as the download before it, so without this reset it would find transferDone
    // still set and skip the loop.
    g.transferPhase = TransferPhase::Headers;
    g.nextBlock = 0;
    g.blocksShown = 0;
    g.transferDone = 0;
    std::array<std::uint8_t, frame::kBufferSize> request{};
    std::vector<std::uint8_t> answer;
    int blocks = 0;
    // The bound turns a transfer that never finishes into a failure of the check after the loop
    // instead of a hang. 2000 leaves ample room, as the longest case here expects 516 blocks.
    for (int exchange = 0; exchange < 2000 && g.transferDone == 0; ++exchange) {
        int n = BuildRequest(ctx, i, request);
        // Exchanges with no command pending at this point are not counted. The check must come
        // before the reset below, which clears the command whatever the answer was.
        if (r.pendingCommand != 0)
            ++blocks;
        // Only the first n bytes are the request; the rest of the fixed buffer may still hold
        // bytes of a longer one built earlier.
        EXPECT_TRUE(
            sim.Answer(std::span<const std::uint8_t>(request.data(), static_cast<std::size_t>(n)), answer));
        EXPECT_NE(ParseAnswer(ctx, i, answer), AnswerResult::Rejected);
        // Cleared after ParseAnswer and before StepTransfer, so the sequencer moves on with no
        // command pending and a command already answered is not counted twice.
        r.pendingCommand = 0;
        StepTransfer(ctx, i);
    }
    EXPECT_EQ(g.transferDone, 1);
    g.transferInstallation = -1;
    g.transferDirection = TransferDirection::None;
    return blocks;
}

// Fills an array with repeatable values from 0 to 250. 31 and 251 have no common factor, so any
// 251 neighbouring elements differ and shifted data shows up in the comparison. The seed moves the
// start: with seed 1 the values are 1, 32, 63 and so on, and k = 9 gives 280 % 251 = 29.
template <std::size_t N>
void Pattern(std::array<std::uint8_t, N>& a, int seed) {
    for (std::size_t k = 0; k < N; ++k)
        a[k] = static_cast<std::uint8_t>((k * 31 + static_cast<std::size_t>(seed)) % 251);
}

struct TransferCase {
    SimModel model;
    std::uint8_t variant;
    // Expected for the download and again for the upload.
    int blocks;
    // Whether the program names are compared after the upload; the 2700 branch does not look at
    // it.
    bool names;
};

class SimTransfer : public testing::TestWithParam<TransferCase> {};

TEST_P(SimTransfer, DownloadThenUploadGivesTheImageBack) {
    const auto& p = GetParam();
    test::TestContext t;
    Context& ctx = *t.ctx;
    // The record index counts from 0 and the installation number from 1, so index 6 belongs to
    // installation 7.
    const int i = 6;
    ControllerDef def;
    def.installation = i + 1;
    def.model = p.model;
    def.variant = p.variant;
    SimController sim(def);

    InstallationRecord& r = ctx.Record(i);
    Pattern(r.program4700.programHeaders, 1);
    Pattern(r.program4700.stepOrder, 2);
    Pattern(r.program4700.stepSlots, 3);
    Pattern(r.program4700.programNames, 4);
    // Names lie 26 bytes apart, and the last byte of each is set to 0: offsets 25, 51 and so on up
    // to 2599. This has to happen before the copies below are taken, as they are what the upload
    // is compared with.
    for (std::size_t n = 0; n < 100; ++n)
        r.program4700.programNames[26 * n + 25] = 0;
    Pattern(r.program2700.programHeaders, 5);
    Pattern(r.program2700.steps, 6);
    const ProgramImage4700 sent4700 = r.program4700;
    const ProgramImage2700 sent2700 = r.program2700;

    EXPECT_EQ(RunTransfer(ctx, i, sim, TransferDirection::Download), p.blocks);
    // Both images are emptied so that the upload has to bring the data back from the simulator;
    // otherwise the comparison would pass on bytes that never left the record.
    r.program4700 = {};
    r.program2700 = {};
    EXPECT_EQ(RunTransfer(ctx, i, sim, TransferDirection::Upload), p.blocks);

    // Both images are filled for every case, but only the one that belongs to the model is
    // compared.
    if (p.model == SimModel::Toka2700) {
        EXPECT_EQ(r.program2700.programHeaders, sent2700.programHeaders);
        EXPECT_EQ(r.program2700.steps, sent2700.steps);
    } else {
        EXPECT_EQ(r.program4700.programHeaders, sent4700.programHeaders);
        EXPECT_EQ(r.program4700.stepOrder, sent4700.stepOrder);
        EXPECT_EQ(r.program4700.stepSlots, sent4700.stepSlots);
        if (p.names) {
            EXPECT_EQ(r.program4700.programNames, sent4700.programNames);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SimTransfer,
                         testing::Values(TransferCase{SimModel::Toka4700, 1, 496, false},
                                         TransferCase{SimModel::Toka4700, 2, 516, true},
                                         TransferCase{SimModel::Toka4700Klima, 6, 516, true},
                                         TransferCase{SimModel::Toka2700, 5, 94, false}));

// Checks a write at both ends: the simulator's memory must hold the values, and the answer must
// put them back into the record.
TEST(SimTransfer, ParameterWriteArrivesInTheControllerAndTheEchoInThePcSet) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    const int i = 2;
    ControllerDef def;
    def.installation = i + 1;
    def.model = SimModel::Toka2700;
    def.variant = 5;
    SimController sim(def);
    InstallationRecord& r = ctx.Record(i);
    std::array<std::uint8_t, frame::kBufferSize> request{};
    std::vector<std::uint8_t> answer;
    // First a poll, so the PC knows the family.
    int n = BuildRequest(ctx, i, request);
    ASSERT_TRUE(
        sim.Answer(std::span<const std::uint8_t>(request.data(), static_cast<std::size_t>(n)), answer));
    ParseAnswer(ctx, i, answer);
    // The values 1 to 20 are all different, so a shifted byte is noticed: index 0 holds 1 and
    // index 19 holds 20.
    for (std::size_t k = 0; k < 20; ++k)
        r.parameters.relay2700[k] = static_cast<std::uint8_t>(k + 1);
    r.pendingCommand = cmd::kWriteRelay2700;
    n = BuildRequest(ctx, i, request);
    ASSERT_TRUE(
        sim.Answer(std::span<const std::uint8_t>(request.data(), static_cast<std::size_t>(n)), answer));
    // Cleared between building the request and parsing the answer, so the 20 expected at index 19
    // can only come from the echo.
    r.parameters.relay2700.fill(0);
    EXPECT_EQ(ParseAnswer(ctx, i, answer), AnswerResult::Stored);
    EXPECT_EQ(r.parameters.relay2700[19], 20);
    EXPECT_EQ(sim.Memory().relay2700[0], 1);
    EXPECT_EQ(sim.Memory().relay2700[19], 20);
}

}  // namespace
}  // namespace kalvent
