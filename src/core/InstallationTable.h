#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

namespace kalvent {

inline constexpr int kInstallations = 24;
inline constexpr int kUnconfiguredKind = 24;
inline constexpr int kSysParameterSize = 144;

// Interface kinds of the installation table.
enum InterfaceType : std::uint8_t {
    kEthernetDirect = 0,
    kRs232Ethernet = 1,
    kArcnetSingle = 2,
    kArcnetGateway = 3,
};

// One row of the installation table, as a plain value.
struct InstallationEntry {
    std::uint8_t installationType = 0;  // 0 = not configured, else type index + 1
    std::uint8_t activeFlag = 0;
    std::uint8_t releasedFlag = 0;
    std::uint8_t interfaceType = 0;
    std::uint8_t ipOctet = 0;            // last octet of the channel's address, 0 = none
    std::uint8_t controllerAddress = 0;  // sent in byte 3 of every request, 0 = none
    bool operator==(const InstallationEntry&) const = default;
};

// Applies the derivation rule to one entry of installation index i.
InstallationEntry DeriveEntry(InstallationEntry entry, int i);

// The installation table of the plant (24 rows) with its derived kinds. The user-interface thread
// edits it; the supervisor and the channels read it and the supervisor writes the released flags.
// Every field is an atomic byte, so a reader sees each field either old or new, never torn.
class InstallationTable {
  public:
    InstallationEntry Entry(int i) const;
    void SetEntry(int i, const InstallationEntry& entry);

    std::uint8_t InstallationType(int i) const { return type_[i].load(std::memory_order_relaxed); }
    std::uint8_t InterfaceType(int i) const { return interface_[i].load(std::memory_order_relaxed); }
    std::uint8_t IpOctet(int i) const { return ip_[i].load(std::memory_order_relaxed); }
    std::uint8_t ControllerAddress(int i) const { return address_[i].load(std::memory_order_relaxed); }
    std::uint8_t ActiveFlag(int i) const { return active_[i].load(std::memory_order_relaxed); }
    std::uint8_t ReleasedFlag(int i) const { return released_[i].load(std::memory_order_relaxed); }
    void SetReleasedFlag(int i, std::uint8_t value) { released_[i].store(value, std::memory_order_relaxed); }
    void SetActiveFlag(int i, std::uint8_t value) { active_[i].store(value, std::memory_order_relaxed); }

    // SysParameter.dat layout: six arrays of 24 bytes.
    std::array<std::uint8_t, kSysParameterSize> ToBlock() const;
    void FromBlock(std::span<const std::uint8_t, kSysParameterSize> block);

    // Derivation rule applied to all 24 entries.
    void DeriveInstallationTable();
    // Recomputes installationKind and installationTypeCopy of all 24 entries.
    void DeriveInstallationKinds();

    // 0..23 = installation type index, 24 = not configured.
    int InstallationKind(int i) const { return kind_[i].load(std::memory_order_relaxed); }
    int InstallationTypeCopy(int i) const { return typeCopy_[i].load(std::memory_order_relaxed); }
    // At least one configured installation belongs to the family (1, 2 or 3).
    bool FamilyConfigured(int family) const;

  private:
    using Bytes = std::array<std::atomic<std::uint8_t>, kInstallations>;
    Bytes type_{}, active_{}, released_{}, interface_{}, ip_{}, address_{};
    std::array<std::atomic<int>, kInstallations> kind_{}, typeCopy_{};
};

// Model family of an installation kind: 1 Toka 4700 (0..7), 2 Toka 4700 Klima (8..15),
// 3 Toka 2700 (16..23), 0 for an unconfigured kind.
int FamilyOfKind(int kind);

}  // namespace kalvent
