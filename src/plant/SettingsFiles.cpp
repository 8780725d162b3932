/*
 * Moves the plant's settings between their files and the Context. At start a missing parameter
 * file is created from a block in memory, while an existing one is read into that block; failures
 * do not stop the sequence. The last status file is not created by loading: its defaults stand
 * until SaveLastStatus puts the current unit and selection back into the block and writes it.
 */
#include "plant/SettingsFiles.h"

#include <filesystem>

#include "core/ProgramFolders.h"
#include "core/TextCodec.h"
#include "platform/FileIo.h"
#include "texts/ErrorTexts.h"
#include "texts/MainTexts.h"

namespace kalvent {

namespace {

// With the error code given, nothing is thrown: a path that cannot be examined counts as missing,
// and the callers then take their branch for a missing file.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The caller holds blockLock, as the blocks passed in are shared through the context.
template <std::size_t N>
void LoadOrCreate(Context& ctx, std::array<std::uint8_t, N>& block, const std::filesystem::path& path) {
    if (!Exists(path)) {
        block.fill(0);
        ctx.BlockFiles().Save(block, path, ErrorText::ParameterFileUnwritable);
    } else {
        ctx.BlockFiles().Load(block, path, ErrorText::ParameterFileUnreadable);
    }
}

}  // namespace

void CreateFolderTree(const DataPaths& paths) {
    // CFG holds the journal key, the pass codes and the database password: no other user has any
    // business in it, not even to list it.
    for (const auto& folder : PlantFolderTree(paths)) {
        // The paths are compared as text, without asking the disk, so PlantFolderTree must spell
        // this folder as Cfg() does; otherwise it would be made like the others.
        if (folder == paths.Cfg())
            MakeOwnerOnlyFolder(folder);
        else
            MakeFolder(folder);
    }
}

void LoadSettingsAtStart(Context& ctx) {
    const auto& paths = ctx.paths;
    std::array<std::uint8_t, kSysParameterSize> sys{};
    if (!Exists(paths.SysParameterFile())) {
        ctx.table.FromBlock(sys);
        ctx.BlockFiles().Save(sys, paths.SysParameterFile(), ErrorText::ConfigurationUnwritable);
    } else {
        sys = ctx.table.ToBlock();
        ctx.BlockFiles().Load(sys, paths.SysParameterFile(), ErrorText::ConfigurationUnreadable);
        ctx.table.FromBlock(sys);
        // A non-zero octet overrides the flags the file held, while an installation with octet 0
        // keeps them. Only the table changes here; the file just read is not written again.
        for (int i = 0; i < kInstallations; ++i) {
            if (ctx.table.IpOctet(i) != 0) {
                ctx.table.SetActiveFlag(i, 1);
                ctx.table.SetReleasedFlag(i, 1);
            }
        }
    }

    {
        std::lock_guard lock(ctx.blockLock);
        LoadOrCreate(ctx, ctx.relayParameterBlock, paths.RelayParameterFile());
        if (!Exists(paths.ParameterFile())) {
            // Only the installation parameter sets (24 x 50 at offset 114) are cleared; the
            // calibration sets keep what the store put there.
            std::fill(ctx.parameterBlock.begin() + 114, ctx.parameterBlock.begin() + 114 + 1200, 0);
            ctx.BlockFiles().Save(ctx.parameterBlock, paths.ParameterFile(),
                                  ErrorText::ParameterFileUnwritable);
        } else {
            ctx.BlockFiles().Load(ctx.parameterBlock, paths.ParameterFile(),
                                  ErrorText::ParameterFileUnreadable);
        }
        LoadOrCreate(ctx, ctx.batchNumberBlock, paths.BatchNumberFile());
    }
    ctx.table.DeriveInstallationKinds();

    std::string problem;
    ctx.passCodes = LoadPassCodes(paths.PassCodeFile(), &problem);
    if (!problem.empty()) {
        ctx.op.ShowMessage(ctx.texts.Get(MainText::WarningCaption), FromUtf8(problem), MessageIcon::Warning);
    }
    // Must follow LoadPassCodes: the text remembered here is what the next login compares with the
    // file, and only a difference makes it read the codes again.
    TakeUpLoginState(ctx);
}

void LoadLastStatus(Context& ctx) {
    ctx.lastStatus.SetDefaults(ctx.paths);
    if (Exists(ctx.paths.LastStatusFile())) {
        ctx.BlockFiles().Load(ctx.lastStatus.Bytes(), ctx.paths.LastStatusFile(), ErrorText::CannotReadFile);
    }
    // Values from the file are not trusted as they are: a unit other than 1 becomes 0, and a
    // selection of -1 or of kInstallations falls back to installation 0.
    ctx.temperatureUnit = ctx.lastStatus.TemperatureUnit() == 1 ? 1 : 0;
    std::int32_t selected = ctx.lastStatus.SelectedInstallation();
    ctx.selectedInstallation = selected >= 0 && selected < kInstallations ? selected : 0;
}

bool SaveLastStatus(Context& ctx) {
    ctx.lastStatus.SetTemperatureUnit(ctx.temperatureUnit.load());
    ctx.lastStatus.SetSelectedInstallation(ctx.selectedInstallation.load());
    return ctx.BlockFiles().Save(ctx.lastStatus.Bytes(), ctx.paths.LastStatusFile(),
                                 ErrorText::CannotWriteFile);
}

bool SaveInstallationTable(Context& ctx) {
    auto block = ctx.table.ToBlock();
    return ctx.BlockFiles().Save(block, ctx.paths.SysParameterFile(), ErrorText::ConfigurationUnwritable);
}

}  // namespace kalvent
