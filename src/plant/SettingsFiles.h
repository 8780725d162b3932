#pragma once

#include "plant/Context.h"
#include "plant/Login.h"

namespace kalvent {

// Creates the folder tree below the data root (and the laboratory folder); folders that exist
// or cannot be created are passed over.
void CreateFolderTree(const DataPaths& paths);

// Loads SysParameter.dat, RParameter.dat, MParameter.dat and BatchNr.dat, creating each missing
// one with zero contents; then every installation with an address gets its active and released
// flags. Errors are reported through the context's operator; start-up goes on. A file of the
// wrong size is reported like an unreadable one, keeps the block's zero contents and is left as
// it is (it is not overwritten with zeros).
void LoadSettingsAtStart(Context& ctx);

// LASTSTATUS_S: defaults, then the file if it exists; the unit and the selected installation go
// into the context.
void LoadLastStatus(Context& ctx);
// Puts the unit and the selected installation back into the block and writes the file.
bool SaveLastStatus(Context& ctx);

// Writes the installation table (the system page's "Sichern").
bool SaveInstallationTable(Context& ctx);

}  // namespace kalvent
