#pragma once

#include <array>
#include <string>

#include "core/UserLevels.h"
#include "plant/Context.h"

namespace kalvent {

inline constexpr int kSystemTableColumns = 9;
inline constexpr int kNotConfiguredChoice = 24;

// The texts of one row of the system page's installation table (columns 0..8). The address
// column shows the configured controller network, not a fixed one.
std::array<std::u16string, kSystemTableColumns> SystemTableRow(const Context& ctx, int row);

// The address column of interface k (0..3) in the installation selection dialog: the text of the
// store with its network, the default's "192.168.48", replaced by the configured one, as the
// installation table shows it.
std::u16string InterfaceAddressText(const Context& ctx, int interfaceType);

// The type choice of the installation selection dialog: 0..23 a type, 24 not configured (all six
// fields cleared and the installation's channel told to stop). Derives the table afterwards.
// Type and interface changes are journalled with the old and the new name.
void SetInstallationType(Context& ctx, int row, int choice);

// Interface 0..3 (anything above 3 counts as 0); only for a configured installation. Returns
// whether the table changed.
bool SetInterfaceType(Context& ctx, int row, int interfaceType);

// "Sichern": the installation table to SysParameter.dat; journalled with its outcome.
bool SaveSystemTable(Context& ctx);

// "Laden": the table as stored (the derivation rule is not applied); each installation whose type
// or interface changed is journalled. False (table unchanged) when the file cannot be read.
bool LoadSystemTable(Context& ctx);

// "Connect": every channel started again for the table as it is; journalled.
void ReconnectAll(Context& ctx);

// The protocol header text; a change is journalled with the old and the new text. Below
// kChangeLevel nothing changes and the answer is false: the line stands on every printed
// protocol, so it is no less a record than the installation table.
bool SetProtocolHeaderText(Context& ctx, const std::u16string& text);

}  // namespace kalvent
