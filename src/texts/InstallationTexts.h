#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtAnlage: the names of the installation types, of the interfaces and the
// installation table's own words. Values are the language file's numbers.
enum class InstallationText : int {
    // The type names, indexed by installation kind 0..23; then the name of kind 24, an
    // installation that is not configured.
    FirstType = 0,
    NotConfigured = 24,
    ControllerColumn = 29,  // the set-up table's column of controller addresses
    // The four interfaces in interface-type order, then the address range of each.
    FirstInterface = 30,
    FirstInterfaceAddresses = 34,
    Released = 40,
    Locked = 41,
};

constexpr Section SectionOf(InstallationText) {
    return Section::TxtAnlage;
}

// The type name of an installation kind (0..24).
constexpr InstallationText InstallationTypeText(int kind) {
    return static_cast<InstallationText>(EntryNumber(InstallationText::FirstType) + kind);
}
// The name of interface type 0..3 and the addresses it reaches.
constexpr InstallationText InterfaceText(int interfaceType) {
    return static_cast<InstallationText>(EntryNumber(InstallationText::FirstInterface) + interfaceType);
}
constexpr InstallationText InterfaceAddressesText(int interfaceType) {
    return static_cast<InstallationText>(EntryNumber(InstallationText::FirstInterfaceAddresses) +
                                         interfaceType);
}

}  // namespace kalvent
