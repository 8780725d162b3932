#pragma once

#include "cli/ProgramOptions.h"
#include "plant/Context.h"

namespace kalvent::cli {

// "program upload" (upload = true) and "program download": one channel to the installation, the
// whole program memory, progress on stderr. Returns the exit code.
int RunProgramTransfer(Context& ctx, const ProgramOptions& options, bool upload);

}  // namespace kalvent::cli
