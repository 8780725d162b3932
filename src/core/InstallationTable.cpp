/*
 * Holds the settings of the installations, derives flags and network addresses from them and
 * converts them to and from the system parameter block. FromBlock stores the bytes as they come,
 * so the two derive steps have to be run separately after a load or a change of type or interface.
 * Both start from the stored types and do not depend on each other's results.
 */
#include "core/InstallationTable.h"

#include "core/ControllerProtocol.h"

namespace kalvent {

// Type 0 clears everything but the interface type, so that choice survives while the installation
// is not configured. Otherwise the addresses follow from the index: installation 2 has ARCNET
// address 253 - 2 = 251, reached through octet 125 with kArcnetGateway and through its own direct
// octet with kArcnetSingle.
InstallationEntry DeriveEntry(InstallationEntry e, int i) {
    if (e.installationType == 0) {
        return InstallationEntry{0, 0, 0, e.interfaceType, 0, 0};
    }
    e.activeFlag = 1;
    e.releasedFlag = 1;
    const auto direct = static_cast<std::uint8_t>(DirectOctet(i));
    const auto arcnet = static_cast<std::uint8_t>(ArcnetAddress(i));
    switch (e.interfaceType) {
        case kArcnetSingle:
            e.ipOctet = direct;
            e.controllerAddress = arcnet;
            break;
        case kArcnetGateway:
            e.ipOctet = kGatewayOctet;
            e.controllerAddress = arcnet;
            break;
        default:  // 0, 1 and anything above 3 (old files) reach the controller directly
            e.ipOctet = direct;
            e.controllerAddress = direct;
            break;
    }
    return e;
}

InstallationEntry InstallationTable::Entry(int i) const {
    return {type_[i].load(),      active_[i].load(), released_[i].load(),
            interface_[i].load(), ip_[i].load(),     address_[i].load()};
}

void InstallationTable::SetEntry(int i, const InstallationEntry& e) {
    type_[i] = e.installationType;
    active_[i] = e.activeFlag;
    released_[i] = e.releasedFlag;
    interface_[i] = e.interfaceType;
    ip_[i] = e.ipOctet;
    address_[i] = e.controllerAddress;
}

// Each field has its own run of bytes, 24 apart: installation 3 has its type at 3, its active flag
// at 27 and its controller address at 123. FromBlock reads the same offsets, so the two must
// change together.
std::array<std::uint8_t, kSysParameterSize> InstallationTable::ToBlock() const {
    std::array<std::uint8_t, kSysParameterSize> block{};
    for (int i = 0; i < kInstallations; ++i) {
        InstallationEntry e = Entry(i);
        block[i] = e.installationType;
        block[24 + i] = e.activeFlag;
        block[48 + i] = e.releasedFlag;
        block[72 + i] = e.interfaceType;
        block[96 + i] = e.ipOctet;
        block[120 + i] = e.controllerAddress;
    }
    return block;
}

void InstallationTable::FromBlock(std::span<const std::uint8_t, kSysParameterSize> block) {
    for (int i = 0; i < kInstallations; ++i) {
        SetEntry(i, {block[i], block[24 + i], block[48 + i], block[72 + i], block[96 + i], block[120 + i]});
    }
}

void InstallationTable::DeriveInstallationTable() {
    for (int i = 0; i < kInstallations; ++i) {
        SetEntry(i, DeriveEntry(Entry(i), i));
    }
}

void InstallationTable::DeriveInstallationKinds() {
    for (int i = 0; i < kInstallations; ++i) {
        int type = type_[i].load();
        // Types above 24 are not in any table: treat them as not configured.
        bool configured = type >= 1 && type <= 24;
        // Types count from 1 and kinds from 0, so type 9 becomes kind 8.
        kind_[i] = configured ? type - 1 : kUnconfiguredKind;
        typeCopy_[i] = configured ? type : 0;
    }
}

bool InstallationTable::FamilyConfigured(int family) const {
    for (int i = 0; i < kInstallations; ++i) {
        if (FamilyOfKind(InstallationKind(i)) == family)
            return true;
    }
    return false;
}

// Eight kinds make a family: kinds 0 to 7 give 1, and kind 8 gives 8 / 8 + 1 = 2. The result 0
// stands for no family.
int FamilyOfKind(int kind) {
    if (kind < 0 || kind >= kUnconfiguredKind)
        return 0;
    return kind / 8 + 1;
}

}  // namespace kalvent
