/*
 * Prepares the texts of the system setup table and applies the choices made in it. SystemTableRow
 * and InterfaceAddressText only read the context. The two setters change a copy of the row's
 * entry, store it with SetEntry and then call DeriveInstallationTable, so that what is derived
 * follows the new entry.
 */
#include "setup/SystemSetup.h"

#include <fmt/printf.h>

#include "core/TextCodec.h"
#include "link/Connect.h"

namespace kalvent {

std::array<std::u16string, kSystemTableColumns> SystemTableRow(const Context& ctx, int row) {
    // c[0] is not filled here and stays empty.
    std::array<std::u16string, kSystemTableColumns> c;
    const auto& texts = ctx.texts;
    const InstallationEntry e = ctx.table.Entry(row);
    c[1] = U16(fmt::sprintf("%d", row + 1));
    if (e.installationType == 0) {
        c[2] = u"-";
        c[3] = texts.Get(Section::TxtAnlage, 24);
        c[4] = u"-.-.-.-";
        c[5] = u"0";
        c[6] = texts.Get(Section::TxtAnlage, 41);
        c[7] = u"---";
        c[8] = u"0";
        return c;
    }
    // The stored type is one above the choice, which leaves 0 for "not configured". A stored 10
    // gives t = 9: column 2 shows 1 (9 % 8) and column 3 shows text 9.
    const int t = e.installationType - 1;
    c[2] = U16(fmt::sprintf("%d", t % 8));
    c[3] = texts.Get(Section::TxtAnlage, t);
    c[4] = U16(fmt::sprintf("%s.%d", ctx.settings.network, e.ipOctet));
    c[5] = U16(fmt::sprintf("%d", e.activeFlag));
    c[6] = texts.Get(Section::TxtAnlage, e.releasedFlag != 0 ? 40 : 41);
    // An interface type above 3 is shown with the text of type 0.
    c[7] = texts.Get(Section::TxtAnlage, 30 + (e.interfaceType > 3 ? 0 : e.interfaceType));
    c[8] = U16(fmt::sprintf("%d", e.controllerAddress));
    return c;
}

std::u16string InterfaceAddressText(const Context& ctx, int interfaceType) {
    constexpr std::u16string_view kDefaultNetwork = u"192.168.48.";
    std::u16string text = ctx.texts.Get(Section::TxtAnlage, 34 + interfaceType);
    if (text.starts_with(kDefaultNetwork))
        text.replace(0, kDefaultNetwork.size(), U16(ctx.settings.network + "."));
    return text;
}

void SetInstallationType(Context& ctx, int row, int choice) {
    if (row < 0 || row >= kInstallations)
        return;
    // Any choice outside the range, a negative one included, clears the whole entry and not just
    // its type, and stops the row's channel.
    if (choice >= 0 && choice < kNotConfiguredChoice) {
        InstallationEntry e = ctx.table.Entry(row);
        e.installationType = static_cast<std::uint8_t>(choice + 1);
        ctx.table.SetEntry(row, e);
    } else {
        ctx.table.SetEntry(row, InstallationEntry{});
        StopChannelOf(ctx, row);
    }
    ctx.table.DeriveInstallationTable();
}

bool SetInterfaceType(Context& ctx, int row, int interfaceType) {
    if (row < 0 || row >= kInstallations)
        return false;
    InstallationEntry e = ctx.table.Entry(row);
    if (e.installationType == 0)
        return false;
    // An unknown interface type is stored as 0 and still counts as success; false is returned only
    // for a bad row or one that is not configured.
    e.interfaceType = static_cast<std::uint8_t>(interfaceType >= 0 && interfaceType < 4 ? interfaceType : 0);
    ctx.table.SetEntry(row, e);
    ctx.table.DeriveInstallationTable();
    return true;
}

}  // namespace kalvent
