/*
 * Reads and changes the installation table and the protocol header text for the system page, and
 * journals what was done. An edit of a row copies the entry, writes it back, has the table derived
 * again and then compares the entry before and after, so the journal shows the result and not the
 * request. Loading replaces the whole table from a block and compares every row in the same way,
 * but without the derivation. The table, the texts and the settings all live in the Context that
 * is passed in.
 */
#include "system/SystemPageState.h"

#include <fmt/printf.h>

#include "core/TextCodec.h"
#include "link/Connect.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "platform/Utf8Path.h"
#include "texts/BlockFile.h"
#include "texts/ErrorTexts.h"
#include "texts/InstallationTexts.h"

namespace kalvent {

namespace {

// The stored type is one above the index of its text, since 0 stands for not configured: type 1
// takes text 0.
std::string TypeName(const Context& ctx, const InstallationEntry& e) {
    return ToUtf8(ctx.texts.Get(e.installationType == 0 ? InstallationText::NotConfigured
                                                        : InstallationTypeText(e.installationType - 1)));
}

std::string InterfaceName(const Context& ctx, const InstallationEntry& e) {
    if (e.installationType == 0)
        return "---";
    return ToUtf8(ctx.texts.Get(InterfaceText(e.interfaceType > 3 ? 0 : e.interfaceType)));
}

// One record for each of type and interface of installation row that differ between the two.
void NoteEntryChange(Context& ctx, int row, const InstallationEntry& before, const InstallationEntry& after,
                     std::string_view by) {
    // The names are compared, not the stored numbers, so a change that the page would show alike
    // is not journalled: interface 5 and interface 0 have the same name.
    const std::pair<const char*, std::string (*)(const Context&, const InstallationEntry&)> parts[] = {
        {"installation type", TypeName}, {"interface", InterfaceName}};
    for (const auto& [event, name] : parts) {
        const std::string old = name(ctx, before);
        const std::string now = name(ctx, after);
        if (old != now) {
            // Rows count from 0 in the table and from 1 in the journal, as in the page's own row
            // number.
            Note(ctx,
                 JournalEvent(event, row + 1, UserLevel(ctx)).Set("old", old).Set("new", now).Set("by", by));
        }
    }
}

}  // namespace

// Column 0 is left empty in both cases. The row is not checked here, so the caller passes one that
// the table has.
std::array<std::u16string, kSystemTableColumns> SystemTableRow(const Context& ctx, int row) {
    std::array<std::u16string, kSystemTableColumns> c;
    const auto& texts = ctx.texts;
    const InstallationEntry e = ctx.table.Entry(row);
    c[1] = U16(fmt::sprintf("%d", row + 1));
    if (e.installationType == 0) {
        c[2] = u"-";
        c[3] = texts.Get(InstallationText::NotConfigured);
        c[4] = u"-.-.-.-";
        c[5] = u"0";
        c[6] = texts.Get(InstallationText::Locked);
        c[7] = u"---";
        c[8] = u"0";
        return c;
    }
    const int t = e.installationType - 1;
    // The number starts again after eight types, while the name uses the full index: stored type
    // 10 gives t = 9, so the number is 1 and the name is text 9.
    c[2] = U16(fmt::sprintf("%d", t % 8));
    c[3] = texts.Get(InstallationTypeText(t));
    c[4] = U16(fmt::sprintf("%s.%d", ctx.settings.network, e.ipOctet));
    c[5] = U16(fmt::sprintf("%d", e.activeFlag));
    c[6] = texts.Get(e.releasedFlag != 0 ? InstallationText::Released : InstallationText::Locked);
    c[7] = texts.Get(InterfaceText(e.interfaceType > 3 ? 0 : e.interfaceType));
    c[8] = U16(fmt::sprintf("%d", e.controllerAddress));
    return c;
}

std::u16string InterfaceAddressText(const Context& ctx, int interfaceType) {
    constexpr std::u16string_view kDefaultNetwork = u"192.168.48.";
    std::u16string text = ctx.texts.Get(InterfaceAddressesText(interfaceType));
    // The closing dot is part of the compared prefix and is put back after the configured network,
    // so the rest of the text stays as it is. A text that starts otherwise is returned unchanged.
    if (text.starts_with(kDefaultNetwork))
        text.replace(0, kDefaultNetwork.size(), U16(ctx.settings.network + "."));
    return text;
}

void SetInstallationType(Context& ctx, int row, int choice) {
    if (row < 0 || row >= kInstallations)
        return;
    const InstallationEntry before = ctx.table.Entry(row);
    // Choices 0 to 23 are stored as 1 to 24 and leave the other fields of the entry to the
    // derivation. Any other value, a negative one included, clears the row.
    if (choice >= 0 && choice < kNotConfiguredChoice) {
        InstallationEntry e = ctx.table.Entry(row);
        e.installationType = static_cast<std::uint8_t>(choice + 1);
        ctx.table.SetEntry(row, e);
    } else {
        ctx.table.SetEntry(row, InstallationEntry{});
        StopChannelOf(ctx, row);
    }
    // Has to run before the entry is read again for the journal, which would otherwise miss what
    // the derivation changes.
    ctx.table.DeriveInstallationTable();
    NoteEntryChange(ctx, row, before, ctx.table.Entry(row), "selection");
}

bool SetInterfaceType(Context& ctx, int row, int interfaceType) {
    if (row < 0 || row >= kInstallations)
        return false;
    InstallationEntry e = ctx.table.Entry(row);
    if (e.installationType == 0)
        return false;
    const InstallationEntry before = e;
    // The value is checked before the cast: without that, 256 would wrap to 0 and 257 to 1 in
    // eight bits.
    e.interfaceType = static_cast<std::uint8_t>(interfaceType >= 0 && interfaceType < 4 ? interfaceType : 0);
    ctx.table.SetEntry(row, e);
    ctx.table.DeriveInstallationTable();
    NoteEntryChange(ctx, row, before, ctx.table.Entry(row), "selection");
    return true;
}

bool SaveSystemTable(Context& ctx) {
    const bool ok = SaveInstallationTable(ctx);
    // Journalled after the attempt and whatever its result, so a failed save leaves a record too.
    Note(ctx, JournalEvent("installation table saved", 0, UserLevel(ctx))
                  .Set("file", PathToUtf8(ctx.paths.SysParameterFile()))
                  .Set("outcome", ok ? "saved" : "not saved"));
    return ok;
}

bool LoadSystemTable(Context& ctx) {
    std::array<InstallationEntry, kInstallations> before;
    // The old rows are copied first because FromBlock overwrites the table they are compared with.
    for (int row = 0; row < kInstallations; ++row)
        before[static_cast<std::size_t>(row)] = ctx.table.Entry(row);
    // The file is read into a separate block; the table takes it over only on success, so a failed
    // read leaves the running table as it was.
    auto block = ctx.table.ToBlock();
    const bool ok =
        ctx.BlockFiles().Load(block, ctx.paths.SysParameterFile(), ErrorText::ConfigurationUnreadable);
    if (ok) {
        ctx.table.FromBlock(block);
        for (int row = 0; row < kInstallations; ++row)
            NoteEntryChange(ctx, row, before[static_cast<std::size_t>(row)], ctx.table.Entry(row), "loaded");
    }
    Note(ctx, JournalEvent("installation table loaded", 0, UserLevel(ctx))
                  .Set("file", PathToUtf8(ctx.paths.SysParameterFile()))
                  .Set("outcome", ok ? "loaded" : "not loaded"));
    return ok;
}

void ReconnectAll(Context& ctx) {
    Connect(ctx);
    Note(ctx, JournalEvent("connect", 0, UserLevel(ctx)));
}

bool SetProtocolHeaderText(Context& ctx, const std::u16string& text) {
    // The level is checked here as well as on the page, so no caller can change the text below the
    // change level.
    if (ctx.linkControl.userLevel.load() < kChangeLevel)
        return false;
    const std::u16string before = ctx.lastStatus.HeaderText();
    ctx.lastStatus.SetHeaderText(text);
    // Read back from the block rather than taken from the argument, so the comparison and the
    // journal use the text as it is kept. Setting the same text again writes no record but still
    // answers true.
    const std::u16string after = ctx.lastStatus.HeaderText();
    if (after != before) {
        Note(ctx, JournalEvent("header text", 0, UserLevel(ctx))
                      .Set("old", ToUtf8(before))
                      .Set("new", ToUtf8(after)));
    }
    return true;
}

}  // namespace kalvent
