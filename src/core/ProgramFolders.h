#pragma once

#include <filesystem>
#include <vector>

#include "core/ModelFamily.h"
#include "platform/DataPaths.h"

namespace kalvent {

// PROGFILES/4700, PROGFILES/4700KLIMA or PROGFILES/2700: where the program editor of a model
// opens and saves its files.
std::filesystem::path ProgramFolder(const DataPaths& paths, ModelFamily family);

// The plant's whole folder tree in creation order: DataPaths::FolderTree() with the three model
// folders right after PROGFILES.
std::vector<std::filesystem::path> PlantFolderTree(const DataPaths& paths);

}  // namespace kalvent
