/*
 * Checks the rules between a typed entry and what is stored or sent. CommitEntry works on a plain
 * vector of cell texts, so two tests drive it without a page or store. A third test passes the
 * resulting texts on to ParameterStore::StoreValues and compares the stored bytes, pair included.
 * The parameterised part checks which operating modes refuse a write of which set.
 */
#include <gtest/gtest.h>

#include "parameters/ParameterPageRules.h"
#include "parameters/ParameterText.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

TEST(ParameterPageRules, TypeEntryAboveSevenProposesDefaultsOfSubTypeSeven) {
    for (auto model : {ModelFamily::Toka4700, ModelFamily::Toka4700Klima, ModelFamily::Toka2700}) {
        int rows = ParameterDefinitions::RowCount(model, ParameterSet::Installation);
        // No row formats to "x", so a row that the rule failed to fill would show up in the
        // comparison.
        std::vector<std::string> entries(static_cast<std::size_t>(rows), "x");
        CommitEntry(entries, model, ParameterSet::Installation, 0, "9");
        auto defaults = ParameterDefinitions::DefaultInstallation(model, 7);
        EXPECT_EQ(entries[0], "       7");
        for (int k = 1; k < rows; ++k) {
            auto d = ParameterDefinitions::Definition(model, ParameterSet::Installation, k);
            EXPECT_EQ(entries[static_cast<std::size_t>(k)],
                      FormatValue(defaults[static_cast<std::size_t>(k)], d.scaleIndex));
        }
        EXPECT_EQ(entries.back(), "       0");  // network address proposal; storing forces the address
    }
}

TEST(ParameterPageRules, OtherRowsChangeOnlyThemselves) {
    std::vector<std::string> entries(30, "x");
    // The limit 32000 is shown as 32.000, so the typed 40000 lies far above it and is clamped.
    CommitEntry(entries, ModelFamily::Toka4700, ParameterSet::Calibration, 0, "40000");
    EXPECT_EQ(entries[0], "32.000");
    EXPECT_EQ(entries[1], "x");
    std::vector<std::string> inst(48, "x");
    CommitEntry(inst, ModelFamily::Toka4700, ParameterSet::Installation, 12, "0.7");
    EXPECT_EQ(inst[12], "    0.7");
    EXPECT_EQ(inst[0], "x");
}

TEST(ParameterPageRules, TypeChangeThenStoreForcesAddress) {
    test::TestContext t;
    // The first entry byte is the kind plus one, so 1 gives kind 0; index 2 gives address 103.
    t.ctx->table.SetEntry(2, DeriveEntry({1, 0, 0, 0, 0, 0}, 2));
    t.ctx->table.DeriveInstallationKinds();
    TextStore texts;
    ParameterDefinitions defs(texts);
    ParameterStore store(*t.ctx);
    std::vector<std::string> entries;
    for (const auto& r :
         FillParameterRows(store, defs, 2, ModelFamily::Toka4700, ParameterSet::Installation, 0)) {
        entries.push_back(r.value);
    }
    CommitEntry(entries, ModelFamily::Toka4700, ParameterSet::Installation, 0, "9");
    store.StoreValues(2, ModelFamily::Toka4700, ParameterSet::Installation, entries);
    auto block = store.Installation(2);
    auto expected = ParameterDefinitions::DefaultInstallation(ModelFamily::Toka4700, 7);
    expected[47] = 103;
    // The pair covers the 48 value bytes, so it has to be computed after the address has replaced
    // the default in row 47.
    auto [sum, negated] = ParameterStore::BytePair({expected.data(), 48});
    expected[48] = sum;
    expected[49] = negated;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin()));
}

struct ModeCase {
    ParameterSet set;
    std::uint8_t mode;
    bool refused;
};

class WriteRefusal : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WriteRefusal, ByOperatingMode) {
    EXPECT_EQ(ParameterWriteRefused(GetParam().set, GetParam().mode), GetParam().refused);
}

// 0x50 is refused for each set, while the other modes depend on the set: 0x12 blocks Relay but not
// Installation, and 0x11 blocks Installation but not Calibration.
INSTANTIATE_TEST_SUITE_P(Modes, WriteRefusal,
                         ::testing::Values(ModeCase{ParameterSet::Installation, 0x11, true},
                                           ModeCase{ParameterSet::Installation, 0x50, true},
                                           ModeCase{ParameterSet::Installation, 0x12, false},
                                           ModeCase{ParameterSet::Installation, 0x00, false},
                                           ModeCase{ParameterSet::Calibration, 0x13, true},
                                           ModeCase{ParameterSet::Calibration, 0x14, true},
                                           ModeCase{ParameterSet::Calibration, 0x50, true},
                                           ModeCase{ParameterSet::Calibration, 0x11, false},
                                           ModeCase{ParameterSet::Relay, 0x12, true},
                                           ModeCase{ParameterSet::Relay, 0x50, true},
                                           ModeCase{ParameterSet::Relay, 0x20, false}));

}  // namespace
}  // namespace kalvent
