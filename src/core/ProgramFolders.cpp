/*
 * Places each model family's program folder under PROGFILES and splices these folders into the
 * plant's folder tree.
 */
#include "core/ProgramFolders.h"

#include <algorithm>

namespace kalvent {

std::filesystem::path ProgramFolder(const DataPaths& paths, ModelFamily family) {
    switch (family) {
        case ModelFamily::Toka4700:
            return paths.ProgFiles() / "4700";
        case ModelFamily::Toka4700Klima:
            return paths.ProgFiles() / "4700KLIMA";
        case ModelFamily::Toka2700:
            return paths.ProgFiles() / "2700";
    }
    return paths.ProgFiles();
}

std::vector<std::filesystem::path> PlantFolderTree(const DataPaths& paths) {
    std::vector<std::filesystem::path> tree = paths.FolderTree();
    auto after = std::find(tree.begin(), tree.end(), paths.ProgFiles());
    // Stepping past PROGFILES puts the parent before its subfolders; if it is not in the tree,
    // they go at the end.
    if (after != tree.end())
        ++after;
    // insert may move the vector's storage, so the position is taken from its result each time.
    for (ModelFamily family : kModelFamilies)
        after = std::next(tree.insert(after, ProgramFolder(paths, family)));
    return tree;
}

}  // namespace kalvent
