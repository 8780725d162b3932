/*
 * Checks how addresses and flags follow from an installation's type, interface and index, and how
 * a table of 24 entries is packed into a block and summarised. One parameterised test hands
 * DeriveEntry an entry with stale addresses and compares the outcome; the table tests fill entries
 * and read them back through the block or the derived kinds.
 */
#include <gtest/gtest.h>

#include "core/InstallationTable.h"

namespace kalvent {
namespace {

struct DeriveCase {
    int index;
    std::uint8_t type;
    std::uint8_t interfaceType;
    std::uint8_t ipOctet;
    std::uint8_t controllerAddress;
    friend void PrintTo(const DeriveCase& c, std::ostream* os) {
        *os << "index " << c.index << " type " << int(c.type) << " interface " << int(c.interfaceType);
    }
};

class DeriveTest : public ::testing::TestWithParam<DeriveCase> {};

TEST_P(DeriveTest, AddressesFollowTheInterface) {
    const auto& c = GetParam();
    InstallationEntry e;
    e.installationType = c.type;
    e.interfaceType = c.interfaceType;
    e.ipOctet = 77;  // stale values are replaced
    e.controllerAddress = 77;
    InstallationEntry d = DeriveEntry(e, c.index);
    EXPECT_EQ(d.ipOctet, c.ipOctet);
    EXPECT_EQ(d.controllerAddress, c.controllerAddress);
    EXPECT_EQ(d.activeFlag, c.type ? 1 : 0);
    EXPECT_EQ(d.releasedFlag, c.type ? 1 : 0);
}

// In these cases interface types 0, 1 and 2 give the octet 101 + index, so index 23 gives 124,
// while type 3 gives 125 at any index. For 2 and 3 the controller address counts down from 253, so
// index 23 gives 230; otherwise it equals the octet.
INSTANTIATE_TEST_SUITE_P(Rule, DeriveTest,
                         ::testing::Values(DeriveCase{0, 1, 0, 101, 101},    // direct
                                           DeriveCase{5, 9, 1, 106, 106},    // RS232 interface
                                           DeriveCase{23, 17, 2, 124, 230},  // ARCNET single
                                           DeriveCase{23, 17, 3, 125, 230},  // behind the gateway
                                           DeriveCase{0, 1, 3, 125, 253},
                                           DeriveCase{4, 3, 7, 105, 105},  // old file: 7 counts as 0
                                           DeriveCase{4, 0, 3, 0, 0}));    // not configured

TEST(InstallationTable, BlockLayoutIsSixArraysOfTwentyFour) {
    InstallationTable table;
    // A value lies at 24 * field + index, with the fields in the order given here, so the last one
    // of entry 3 is at 120 + 3.
    table.SetEntry(3, {2, 1, 1, 3, 125, 250});
    auto block = table.ToBlock();
    EXPECT_EQ(block[3], 2);
    EXPECT_EQ(block[24 + 3], 1);
    EXPECT_EQ(block[48 + 3], 1);
    EXPECT_EQ(block[72 + 3], 3);
    EXPECT_EQ(block[96 + 3], 125);
    EXPECT_EQ(block[120 + 3], 250);
    InstallationTable copy;
    copy.FromBlock(block);
    EXPECT_EQ(copy.Entry(3), table.Entry(3));
}

TEST(InstallationTable, KindsAndFamilies) {
    InstallationTable table;
    table.SetEntry(0, {1, 1, 1, 0, 101, 101});   // Toka 4700 type A
    table.SetEntry(5, {17, 1, 1, 0, 106, 106});  // Toka 2700 first type
    table.SetEntry(6, {30, 1, 1, 0, 107, 107});  // no such type
    // The kind is the type less one, so type 17 becomes 16. An entry never set and an unknown type
    // both end as kUnconfiguredKind.
    table.DeriveInstallationKinds();
    EXPECT_EQ(table.InstallationKind(0), 0);
    EXPECT_EQ(table.InstallationKind(5), 16);
    EXPECT_EQ(table.InstallationKind(1), kUnconfiguredKind);
    EXPECT_EQ(table.InstallationKind(6), kUnconfiguredKind);
    EXPECT_EQ(table.InstallationTypeCopy(5), 17);
    EXPECT_TRUE(table.FamilyConfigured(1));
    EXPECT_FALSE(table.FamilyConfigured(2));
    EXPECT_TRUE(table.FamilyConfigured(3));
}

}  // namespace
}  // namespace kalvent
