/*
 * Reads a program file into the image of the chosen model and turns one program of it into the
 * rows of the editor's step list. ReadProgramImage has to succeed first, because ShowProgram takes
 * names and steps from the images and does not look at the file again. ShowProgram moves the
 * image's current program and step as it goes, so the image is left on the last step shown.
 */
#include "cli/ShownProgramFile.h"

#include <cstdio>

#include "cli/TerminalText.h"
#include "core/TextCodec.h"
#include "programs/ProgramImages.h"
#include "programs/StepRows.h"

namespace kalvent::cli {

namespace {

// Every model other than the Toka 4700 gets the Klima image, so callers must sort out the 2700
// beforehand.
LargeProgramImage& LargeImage(ProgramImages& images, ModelFamily model) {
    return model == ModelFamily::Toka4700 ? static_cast<LargeProgramImage&>(images.toka4700)
                                          : images.toka4700Klima;
}

}  // namespace

bool ReadProgramImage(ProgramImages& images, const ProgramOptions& o) {
    const std::filesystem::path path(FromUtf8(o.file));
    const bool read = o.model == ModelFamily::Toka2700 ? images.toka2700.ReadProgramFile(path)
                                                       : LargeImage(images, o.model).ReadProgramFile(path);
    if (!read)
        Err("kalventctl: cannot read program file %s\n", o.file);
    return read;
}

ShownProgram ShowProgram(Context& ctx, ProgramImages& images, const ProgramOptions& o) {
    const TemperatureUnit unit = o.fahrenheit ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius;
    // Program 1 stands in when no number was given; an explicit 0 is kept.
    const int p = o.program.value_or(1);
    ShownProgram shown;
    shown.model = static_cast<int>(o.model);
    shown.number = FromUtf8(std::to_string(p));
    shown.file = FromUtf8(o.file);
    if (o.model == ModelFamily::Toka2700) {
        Toka2700Image& image = images.toka2700;
        shown.name = image.names.Shown(p);
        const StepTexts texts = StepTexts::Toka2700(ctx.texts, o.group);
        // LoadStep takes no arguments: the program and step must be set before it is called, and
        // the step is then read from stepBuffer. The option range 0..99 fits the narrow type.
        image.currentProgram = static_cast<std::uint8_t>(p);
        for (int s = 1; s <= Toka2700Image::ShownSteps(p); ++s) {
            image.currentStep = static_cast<std::uint8_t>(s);
            image.LoadStep();
            shown.rows.push_back(FormatRow2700(image.stepBuffer, s, texts, o.group, unit));
        }
        return shown;
    }
    LargeProgramImage& large = LargeImage(images, o.model);
    shown.name = large.names.Shown(p);
    const bool klima = o.model == ModelFamily::Toka4700Klima;
    const StepTexts texts =
        klima ? StepTexts::Klima(ctx.texts, o.group) : StepTexts::Toka4700(ctx.texts, o.group);
    large.currentProgram = static_cast<std::uint8_t>(p);
    // The step count comes from the loaded image, so the second condition caps the rows at the
    // model's limit whatever count is stored there. A count of 0 gives a name without rows.
    for (int s = 1; s <= large.StepCount(p) && s <= kMaxStepsPerProgram; ++s) {
        large.currentStep = static_cast<std::uint8_t>(s);
        large.LoadStep();
        shown.rows.push_back(klima ? FormatRowKlima(large.stepBuffer, s, texts, unit)
                                   : FormatRow4700(large.stepBuffer, s, texts, unit));
    }
    return shown;
}

}  // namespace kalvent::cli
