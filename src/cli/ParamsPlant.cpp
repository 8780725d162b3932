/*
 * Loads a data root into memory for the params commands and picks one installation from it. Open()
 * fills the texts, the installation table and the parameter store and stops at the first required
 * step that fails. Select() looks the installation up in that table, so it has to come second.
 */
#include "cli/ParamsPlant.h"

#include <filesystem>

#include "core/TextCodec.h"
#include "texts/ErrorTexts.h"

namespace kalvent::cli {

namespace {

// The overload with an error code does not throw; a path that cannot be examined counts as
// missing.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

const char* ModelName(ModelFamily model) {
    switch (model) {
        case ModelFamily::Toka4700:
            return "Toka 4700";
        case ModelFamily::Toka4700Klima:
            return "Toka 4700 Klima";
        case ModelFamily::Toka2700:
            return "Toka 2700";
    }
    return "?";
}

bool ParamsPlant::Open(std::string& error) {
    const auto& paths = ctx.paths;
    if (Exists(paths.LanguageFile()))
        ctx.texts.Load(paths.LanguageFile(), op);
    if (!Exists(paths.SysParameterFile())) {
        error = "no installation table at " + ToUtf8(PathText(paths.SysParameterFile()));
        return false;
    }
    std::array<std::uint8_t, kSysParameterSize> sys{};
    if (!ctx.BlockFiles().Load(sys, paths.SysParameterFile(), ErrorText::ConfigurationUnreadable)) {
        error = "the installation table cannot be read";
        return false;
    }
    // The kinds are derived from the table's contents, so the block has to be in place first.
    // Select() relies on them.
    ctx.table.FromBlock(sys);
    ctx.table.DeriveInstallationKinds();
    if (Exists(paths.ParameterFile()) && !store.LoadFile(ParameterFile::Parameters)) {
        error = "MParameter.dat cannot be read";
        return false;
    }
    if (Exists(paths.RelayParameterFile()) && !store.LoadFile(ParameterFile::Relays)) {
        error = "RParameter.dat cannot be read";
        return false;
    }
    return true;
}

bool ParamsPlant::Select(int number, std::string& error) {
    if (number < 1 || number > kInstallations) {
        error = "the installation number must be 1..24";
        return false;
    }
    // Users count from 1, the table and the store from 0: installation 24 has index 23.
    index = number - 1;
    int kind = ctx.table.InstallationKind(index);
    if (kind == kUnconfiguredKind) {
        error = "installation " + std::to_string(number) + " is not configured";
        return false;
    }
    model = ModelOfKind(kind);
    subType = SubTypeOfKind(kind);
    return true;
}

}  // namespace kalvent::cli
