/*
 * Checks how the I/O page turns the relay and input bytes of a status record into rows of "1".
 * Each test stores a record in a ParameterPlant, builds a page for one model family, calls Refill
 * to set up the lists and then RefreshStates to read the states. ShownOn reduces the lists to
 * one-based numbers for comparison.
 */
#include <gtest/gtest.h>

#include "parameters/IoPageState.h"
#include "support/ParameterPlant.h"

namespace kalvent {
namespace {

using test::ParameterPlant;

// The numbers (1-based) of the outputs or inputs the page shows as "1".
std::vector<int> ShownOn(const IoPageState& page, bool inputs) {
    std::vector<int> on;
    for (const auto& list : page.Lists()) {
        if (list.inputs != inputs)
            continue;
        for (std::size_t r = 0; r < list.states.size(); ++r) {
            // first is the zero-based number of the list's first row, so row 0 of a list with
            // first 0 is number 1.
            if (list.states[r] == u"1")
                on.push_back(list.first + static_cast<int>(r) + 1);
        }
    }
    return on;
}

TEST(IoPageState, RelayBytesShowOutputsOneThirtyTwoAndThirtyFive) {
    ParameterPlant f;
    StatusRecord s;
    // Bit 0 of byte 0 is output 1. Byte 3 bit 7 gives 3 * 8 + 7 + 1 = 32, byte 4 bit 2 gives 35.
    s.relayOutputs = {0x01, 0x00, 0x00, 0x80, 0x04};
    f.SetStatus(0, s);
    IoPageState page(f.ctx(), f.defs, ModelFamily::Toka4700);
    page.Refill();
    page.RefreshStates();
    EXPECT_EQ(ShownOn(page, false), (std::vector<int>{1, 32, 35}));
    EXPECT_TRUE(ShownOn(page, true).empty());
}

TEST(IoPageState, OutputsBeyondThirtyFiveAreNeverShown) {
    ParameterPlant f;
    StatusRecord s;
    s.relayOutputs = {0x00, 0x00, 0x00, 0x00, 0xF8};  // outputs 36..40
    f.SetStatus(1, s);
    IoPageState page(f.ctx(), f.defs, ModelFamily::Toka4700Klima);
    page.Refill();
    page.RefreshStates();
    EXPECT_TRUE(ShownOn(page, false).empty());
    ASSERT_EQ(page.Lists().size(), 3u);
    // The outputs are split over the first two lists, which together hold 35 rows.
    EXPECT_EQ(page.Lists()[0].names.size() + page.Lists()[1].names.size(), 35u);
}

TEST(IoPageState, Toka2700ShowsBothInputs) {
    ParameterPlant f;
    StatusRecord s;
    s.digitalInputs = {0x03, 0x00};
    s.relayOutputs = {0x00, 0x60, 0x00, 0x00, 0x00};  // outputs 14 (shown) and 15 (not)
    f.SetStatus(2, s);
    IoPageState page(f.ctx(), f.defs, ModelFamily::Toka2700);
    page.Refill();
    page.RefreshStates();
    EXPECT_EQ(ShownOn(page, true), (std::vector<int>{1, 2}));
    EXPECT_EQ(ShownOn(page, false), (std::vector<int>{14}));
    // This family has one output list followed by one input list.
    ASSERT_EQ(page.Lists().size(), 2u);
    EXPECT_EQ(page.Lists()[1].names[0], f.defs.InputName(ModelFamily::Toka2700, 7, 0));
}

TEST(IoPageState, ChangingTheInstallationShowsZerosUntilTheNextRefresh) {
    ParameterPlant f;
    StatusRecord s;
    s.relayOutputs = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    s.digitalInputs = {0xFF, 0xFF};
    f.SetStatus(0, s);
    f.SetStatus(5, s);
    IoPageState page(f.ctx(), f.defs, ModelFamily::Toka4700);
    page.Refill();
    page.RefreshStates();
    ASSERT_EQ(ShownOn(page, false).size(), 35u);
    // The argument is a position among the page's installations: entry 1 is installation 5 here.
    page.SelectEntry(1);
    EXPECT_EQ(page.CurrentInstallation(), 5);
    EXPECT_TRUE(ShownOn(page, false).empty());
    EXPECT_TRUE(ShownOn(page, true).empty());
    page.RefreshStates();
    // All 16 input bits are set, but the page has rows for ten.
    EXPECT_EQ(ShownOn(page, true).size(), 10u);
}

}  // namespace
}  // namespace kalvent
