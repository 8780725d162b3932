#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/ProgramOptions.h"
#include "cli/ProgramStoreGuard.h"
#include "cli/ProgramTransferCommand.h"
#include "cli/TerminalText.h"
#include "core/Context.h"
#include "core/StderrOperator.h"
#include "core/TextCodec.h"
#include "programs/ProgramImages.h"

namespace kalvent::cli {

namespace {

int Usage(const std::string& error) {
    std::fprintf(stderr, "kalventctl program: %s\n%s", error.c_str(), ProgramUsage().c_str());
    return 2;
}

std::filesystem::path FilePath(const std::string& arg) {
    return std::filesystem::path(FromUtf8(arg));
}

int Init(Context& ctx, const ProgramOptions& o) {
    if (!o.model || o.files.size() != 1)
        return Usage("init needs --model and one FILE");
    if (o.type && *o.model != ModelFamily::Toka2700)
        return Usage("--type applies to --model 2700 only");
    std::filesystem::path path = FilePath(o.files[0]);
    if (RefuseProgramStoreName(ctx, path))
        return 1;
    ProgramImages& images = ctx.Programs();
    bool ok = false;
    if (*o.model == ModelFamily::Toka2700) {
        images.cmod3.InitialiseWithDefaults(o.type.value_or(16));
        ok = images.cmod3.WriteProgramFile(path);
    } else {
        LargeProgramImage& image =
            *o.model == ModelFamily::Toka4700 ? static_cast<LargeProgramImage&>(images.cmod1) : images.cmod2;
        image.Initialise();
        ok = image.WriteProgramFile(path);
    }
    return ok ? 0 : 1;
}

void PrintRow(const StepRow& row) {
    std::string line;
    for (std::size_t k = 0; k < row.size(); ++k) {
        if (k > 0)
            line += '\t';
        line += TerminalText(row[k]);
    }
    std::printf("%s\n", line.c_str());
}

int Show(Context& ctx, const ProgramOptions& o) {
    if (!o.model || o.files.size() != 1)
        return Usage("show needs --model and one FILE");
    std::filesystem::path path = FilePath(o.files[0]);
    ProgramImages& images = ctx.Programs();
    TemperatureUnit unit = o.fahrenheit ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius;
    ModelFamily model = *o.model;
    bool small = model == ModelFamily::Toka2700;
    LargeProgramImage& large =
        model == ModelFamily::Toka4700 ? static_cast<LargeProgramImage&>(images.cmod1) : images.cmod2;
    bool read = small ? images.cmod3.ReadProgramFile(path) : large.ReadProgramFile(path);
    if (!read) {
        std::fprintf(stderr, "kalventctl: cannot read program file %s\n", o.files[0].c_str());
        return 1;
    }
    const ProgramNames& names = small ? images.cmod3.names : large.names;
    if (!o.program) {
        for (int p = 1; p < kPrograms; ++p) {
            int steps = small ? CMod3::ShownSteps(p) : large.StepCount(p);
            std::printf("%d\t%s\t%d\n", p, TerminalText(names.Shown(p)).c_str(), steps);
        }
        return 0;
    }
    int p = *o.program;
    if (small) {
        CMod3& image = images.cmod3;
        StepTexts texts = StepTexts::Toka2700(ctx.texts, o.group);
        image.currentProgram = static_cast<std::uint8_t>(p);
        for (int s = 1; s <= CMod3::ShownSteps(p); ++s) {
            image.currentStep = static_cast<std::uint8_t>(s);
            image.LoadStep();
            PrintRow(FormatRow2700(image.stepBuffer, s, texts, o.group, unit));
        }
        return 0;
    }
    bool klima = model == ModelFamily::Toka4700Klima;
    StepTexts texts = klima ? StepTexts::Klima(ctx.texts, o.group) : StepTexts::Toka4700(ctx.texts, o.group);
    large.currentProgram = static_cast<std::uint8_t>(p);
    for (int s = 1; s <= large.StepCount(p) && s <= kMaxStepsPerProgram; ++s) {
        large.currentStep = static_cast<std::uint8_t>(s);
        large.LoadStep();
        PrintRow(klima ? FormatRowKlima(large.stepBuffer, s, texts, unit)
                       : FormatRow4700(large.stepBuffer, s, texts, unit));
    }
    return 0;
}

}  // namespace

std::string ProgramUsage() {
    return "  program init --model 4700|4700klima|2700 [--type T] FILE\n"
           "                         write an initialised program file (T: installation type 16..23\n"
           "                         selecting the Toka 2700 preset of program 99; default 16)\n"
           "  program show FILE --model M [--program N] [--group G] [--fahrenheit]\n"
           "                         list the programs, or the steps of program N as the editor shows them\n"
           "  program upload --installation N --model M --out FILE\n"
           "                         read the whole program memory of installation N into FILE\n"
           "  program download --installation N --model M FILE\n"
           "                         write FILE into the program memory of installation N\n";
}

int ProgramCommand(const std::vector<std::string>& args, const RuntimeSettings& settings) {
    if (args.empty())
        return Usage("missing subcommand");
    ProgramOptions options;
    std::string error;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (!ParseProgramOptions(rest, options, error))
        return Usage(error);

    StderrOperator op;
    SystemClock clock;
    Context ctx(settings, op, clock);
    if (std::filesystem::exists(ctx.paths.LanguageFile()))
        ctx.texts.Load(ctx.paths.LanguageFile(), op);

    const std::string& sub = args[0];
    if (sub == "init")
        return Init(ctx, options);
    if (sub == "show")
        return Show(ctx, options);
    if (sub == "upload" || sub == "download")
        return RunProgramTransfer(ctx, options, sub == "upload");
    return Usage("unknown subcommand '" + sub + "'");
}

}  // namespace kalvent::cli
