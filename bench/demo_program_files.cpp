// Writes the demo plant's current program files (one per model, "$$$$$$" in each model folder of
// DATA_ROOT) with programs that look like a plant's, so the editor pages open on real programs in
// the demo and the screenshots. Existing files are kept.
//
//   demo_program_files DATA_ROOT
#include <cstdio>
#include <filesystem>
#include <memory>

#include "DemoPrograms.h"
#include "core/StderrOperator.h"
#include "plant/SettingsFiles.h"
#include "programs/ProgramFileNames.h"

using namespace kalvent;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_program_files DATA_ROOT\n");
        return 2;
    }
    RuntimeSettings settings;
    settings.dataRoot = argv[1];
    settings.labRoot = std::filesystem::path(argv[1]) / "LAB";
    StderrOperator op;
    SystemClock clock;
    Context ctx(settings, op, clock);
    CreateFolderTree(ctx.paths);
    auto owned = std::make_unique<ProgramImages>(ctx);
    ProgramImages& images = *owned;
    bool ok = true;

    const auto large = DefaultProgramFile(ctx.paths, ModelFamily::Toka4700);
    if (!std::filesystem::exists(large)) {
        images.toka4700.Initialise();
        const StepTexts t = StepTexts::Toka4700(ctx.texts, 1);
        bench::FillLarge(images.toka4700, 1, bench::CookedHam(), 6, t, u"Kochschinken");
        bench::FillLarge(images.toka4700, 2, bench::CookedHam(), 12, t, u"Kochschinken doppelt");
        ok = images.toka4700.WriteProgramFile(large) && ok;
    }
    const auto klima = DefaultProgramFile(ctx.paths, ModelFamily::Toka4700Klima);
    if (!std::filesystem::exists(klima)) {
        images.toka4700Klima.Initialise();
        const StepTexts t = StepTexts::Klima(ctx.texts, 0);
        bench::FillLarge(images.toka4700Klima, 1, bench::Salami(), 5, t, u"Salami luftgetrocknet");
        ok = images.toka4700Klima.WriteProgramFile(klima) && ok;
    }
    const auto small = DefaultProgramFile(ctx.paths, ModelFamily::Toka2700);
    if (!std::filesystem::exists(small)) {
        images.toka2700.InitialiseWithDefaults(16);
        const StepTexts t = StepTexts::Toka2700(ctx.texts, 0);
        bench::FillSmall(images.toka2700, 1, 16, t, u"Brühwurst heißgeräuchert");
        ok = images.toka2700.WriteProgramFile(small) && ok;
    }
    return ok ? 0 : 1;
}
