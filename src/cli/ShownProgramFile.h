#pragma once

#include "cli/ProgramOptions.h"
#include "plant/Context.h"
#include "programs/ProgramImages.h"
#include "programs/ShownProgram.h"

namespace kalvent::cli {

// Reads the program file of the options into the model's image; false (told on stderr) when it
// cannot be read.
bool ReadProgramImage(ProgramImages& images, const ProgramOptions& o);

// Program o.program of the image read last, as the editor page shows it: its number, name, file
// and step rows in the unit and function group of the options.
ShownProgram ShowProgram(Context& ctx, ProgramImages& images, const ProgramOptions& o);

}  // namespace kalvent::cli
