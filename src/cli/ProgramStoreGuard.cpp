#include "cli/ProgramStoreGuard.h"

#include "programs/ProgramFileNames.h"
#include "texts/MainTexts.h"

namespace kalvent::cli {

bool RefuseProgramStoreName(Context& ctx, const std::filesystem::path& path) {
    const std::u16string name = path.filename().u16string();
    // Both spellings: the Toka 4700 Klima keeps its controllers' programs in PROGRAM<n>.PRG too.
    if (!IsReservedProgramFileName(ModelFamily::Toka4700, name) &&
        !IsReservedProgramFileName(ModelFamily::Toka2700, name)) {
        return false;
    }
    ctx.op.ShowMessage(ctx.texts.Get(MainText::WarningCaption), ctx.texts.Get(MainText::ReservedFileName),
                       MessageIcon::Warning);
    return true;
}

}  // namespace kalvent::cli
