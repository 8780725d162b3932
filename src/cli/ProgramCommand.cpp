/*
 * Builds the "program" command: it declares the subcommands and their options, then runs the one
 * that was parsed. The subcommands write into one shared options object, and the returned handler
 * reads it after parsing, when it also sets up the Context the work needs. Writing an initialised
 * file and listing programs are done here on a set of in-memory images; the step rows, printing
 * and transfers to an installation are handed to other functions. The handler's result is the exit
 * code: 2 for options that do not fit together, otherwise what the chosen subcommand returns.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "cli/CommandOptions.h"
#include "cli/Commands.h"
#include "cli/PrintCommands.h"
#include "cli/ProgramOptions.h"
#include "cli/ProgramStoreGuard.h"
#include "cli/ProgramTransferCommand.h"
#include "cli/ShownProgramFile.h"
#include "cli/TerminalText.h"
#include "core/StderrOperator.h"
#include "core/TextCodec.h"
#include "plant/Context.h"
#include "programs/ProgramImages.h"

namespace kalvent::cli {

namespace {

std::filesystem::path FilePath(const std::string& arg) {
    return std::filesystem::path(FromUtf8(arg));
}

int Init(Context& ctx, const ProgramOptions& o) {
    std::filesystem::path path = FilePath(o.file);
    // Checked before an image is built or a file opened, so a refused name leaves an existing
    // program store untouched. The refusal shows its own message.
    if (RefuseProgramStoreName(ctx, path))
        return 1;
    auto owned = std::make_unique<ProgramImages>(ctx);
    ProgramImages& images = *owned;
    bool ok = false;
    if (o.model == ModelFamily::Toka2700) {
        // Without --type the preset is 16, the lowest index the option accepts.
        images.toka2700.InitialiseWithDefaults(o.type.value_or(16));
        ok = images.toka2700.WriteProgramFile(path);
    } else {
        // The cast gives both arms the common base type, so the conditional yields a reference to
        // the chosen image and not a copy. A change made through it reaches the image that is
        // written below.
        LargeProgramImage& image = o.model == ModelFamily::Toka4700
                                       ? static_cast<LargeProgramImage&>(images.toka4700)
                                       : images.toka4700Klima;
        image.Initialise();
        ok = image.WriteProgramFile(path);
    }
    return ok ? 0 : 1;
}

void PrintRow(const StepRow& row) {
    std::vector<std::string> cells;
    for (const std::u16string& cell : row)
        cells.push_back(ToUtf8(cell));
    Out("%s\n", Columns(cells));
}

// With --program the steps of that program are printed, one row per line; without it, one line per
// program with number, name and step count, separated by tabs.
int Show(Context& ctx, const ProgramOptions& o) {
    auto owned = std::make_unique<ProgramImages>(ctx);
    ProgramImages& images = *owned;
    if (!ReadProgramImage(images, o))
        return 1;
    // Tests whether the option was given, not its value, so --program 0 shows program 0 and does
    // not fall through to the list.
    if (o.program) {
        for (const StepRow& row : ShowProgram(ctx, images, o).rows)
            PrintRow(row);
        return 0;
    }
    const bool small = o.model == ModelFamily::Toka2700;
    // For a 2700 this binds to the Klima image, which is then not read: the uses of large below
    // are guarded by small.
    LargeProgramImage& large = o.model == ModelFamily::Toka4700
                                   ? static_cast<LargeProgramImage&>(images.toka4700)
                                   : images.toka4700Klima;
    const ProgramNames& names = small ? images.toka2700.names : large.names;
    // The list starts at 1, so program 0 does not appear in it although --program 0 is accepted.
    for (int p = 1; p < kPrograms; ++p) {
        const int steps = small ? Toka2700Image::ShownSteps(p) : large.StepCount(p);
        Out("%d\t%s\t%d\n", p, names.Shown(p), steps);
    }
    return 0;
}

}  // namespace

Command AddProgramCommand(CLI::App& app) {
    CLI::App* program =
        app.add_subcommand("program", "program files and program transfers")->require_subcommand(1);
    // Shared ownership, because the parser keeps references to these fields and fills them after
    // this function has returned. The handler's copy of the pointer keeps them alive until it
    // runs.
    auto o = std::make_shared<ProgramOptions>();

    CLI::App* init = program->add_subcommand("init", "write an initialised program file");
    AddModelOption(*init, o->model);
    init->add_option("--type", o->type,
                     "installation type index selecting the Toka 2700 preset of program 99 (default 16)")
        ->check(CLI::Range(16, 23));
    init->add_option("FILE", o->file, "program file to write")->required();

    CLI::App* show = program->add_subcommand(
        "show", "list the programs, or the steps of one program as the editor shows them");
    show->add_option("FILE", o->file, "program file")->required();
    AddModelOption(*show, o->model);
    show->add_option("--program", o->program, "program whose steps to show")->check(CLI::Range(0, 99));
    show->add_option("--group", o->group, "function group of the step texts")->check(CLI::Range(0, 7));
    show->add_flag("--fahrenheit", o->fahrenheit, "temperatures in degrees Fahrenheit");

    CLI::App* upload =
        program->add_subcommand("upload", "read the whole program memory of an installation into a file");
    AddInstallationOption(*upload, o->installation);
    AddModelOption(*upload, o->model);
    upload->add_option("--out", o->out, "program file to write")->required();

    CLI::App* download = program->add_subcommand(
        "download", "write a program file into the program memory of an installation");
    AddInstallationOption(*download, o->installation);
    AddModelOption(*download, o->model);
    // The file's existence is tested while parsing, so a mistyped name ends the command before a
    // channel to the installation is opened.
    download->add_option("FILE", o->file, "program file to send")->required()->check(CLI::ExistingFile);

#ifdef KALVENT_HAVE_PRINT
    CLI::App* print = AddProgramPrint(*program, *o);
#endif

    return {program, [=](const RuntimeSettings& settings) {
                // Range checks see one option at a time, so this combination is tested here. The
                // type has no default value in the options, which is how a --type that was typed
                // is told from one left out.
                if (init->parsed() && o->type && o->model != ModelFamily::Toka2700) {
                    Err("kalventctl: --type applies to --model 2700 only\n");
                    return 2;
                }
                // Declared before ctx so that they are destroyed after it; the context goes on
                // using the operator for its messages.
                StderrOperator op;
                SystemClock clock;
                Context ctx(settings, op, clock);
                if (std::filesystem::exists(ctx.paths.LanguageFile()))
                    ctx.texts.Load(ctx.paths.LanguageFile(), op);
                if (init->parsed())
                    return Init(ctx, *o);
                if (show->parsed())
                    return Show(ctx, *o);
#ifdef KALVENT_HAVE_PRINT
                if (print->parsed())
                    return RunProgramPrint(ctx, *o);
#endif
                // Exactly one subcommand is required, so what is left here is upload or download,
                // and a false upload->parsed() means download.
                return RunProgramTransfer(ctx, *o, upload->parsed());
            }};
}

}  // namespace kalvent::cli
