#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/ModelFamily.h"
#include "platform/DataPaths.h"

namespace kalvent {

// Extension of the model's program files, exactly as written (".PRG", ".PRGk", ".PG1").
std::u16string ProgramFileExtension(ModelFamily family);
// "$$$$$$" plus the extension in the model's folder: the current file of a fresh installation.
std::filesystem::path DefaultProgramFile(const DataPaths& paths, ModelFamily family);
// The names of the installation program stores (PROGRAM1.PRG .. PROGRAM24.PRG for the Toka 4700,
// PROGRAM1.PG1 .. PROGRAM16.PG1 for the Toka 2700) may not be used for an edited file: they record
// what a controller holds. Compared upper-cased, name with extension; never for the Klima.
bool IsReservedProgramFileName(ModelFamily family, std::u16string_view fileName);

}  // namespace kalvent
