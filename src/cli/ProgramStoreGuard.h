#pragma once

#include <filesystem>

#include "plant/Context.h"

namespace kalvent::cli {

// The installation program stores (PROGRAM<n>.PRG, PROGRAM<n>.PG1) record what each controller
// holds and give the batch recorder its program names. A command that writes a program file under
// a name of its user's choosing refuses those names, in any folder and any letter case, with the
// editor's "reserved name" message; true when it refused.
bool RefuseProgramStoreName(Context& ctx, const std::filesystem::path& path);

}  // namespace kalvent::cli
