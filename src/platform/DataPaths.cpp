/*
 * Joins numbered names to the roots as plain path arithmetic; the disk is not touched and numbers
 * are not range-checked.
 */
#include "platform/DataPaths.h"

#include <string>

namespace kalvent {

std::filesystem::path DataPaths::ProtocolFolder(int n) const {
    return Logs() / ("E" + std::to_string(n));
}

std::filesystem::path DataPaths::SpareFolder(int n) const {
    return Logs() / ("P" + std::to_string(n));
}

std::filesystem::path DataPaths::ProgramStore(int n, bool toka2700) const {
    return root_ / ("PROGRAM" + std::to_string(n) + (toka2700 ? ".PG1" : ".PRG"));
}

std::vector<std::filesystem::path> DataPaths::FolderTree() const {
    // Parents precede their children, so creating in order works; 7 fixed entries plus 24 pairs
    // give 55.
    std::vector<std::filesystem::path> tree{root_, Status(), Logs(), Cfg(), SqlDatabase(), ProgFiles(), lab_};
    for (int n = 1; n <= 24; ++n) {
        tree.push_back(SpareFolder(n));
        tree.push_back(ProtocolFolder(n));
    }
    return tree;
}

}  // namespace kalvent
