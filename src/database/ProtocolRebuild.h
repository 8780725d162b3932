#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "database/ProtocolDatabase.h"

namespace kalvent {

struct RebuildResult {
    int protocols = 0;
    long long lines = 0;
    std::vector<std::string> unreadable;  // files that could not be read, UTF-8
};

// Reads one protocol file as the database keeps it: its complete lines (a last line without its
// line end is still being written, and the recorder's copy will bring it once it is whole) and
// its figures. file is the name relative to the data root. False when it cannot be read.
bool ReadProtocolCopy(const std::filesystem::path& dataRoot, int installation, const std::string& file,
                      ProtocolFileCopy& copy);

// Puts every protocol file below <dataRoot>/LOGS/E1..E24 into the database in place of what it
// held of them, a few hundred files per transaction. Rows of protocols whose files are gone stay:
// the database may well outlive the files. False with the reason when the database fails; files
// that cannot be read are listed in the result and passed over.
bool RebuildFromFiles(ProtocolDatabase& database, const std::filesystem::path& dataRoot,
                      RebuildResult& result, std::string& error);

}  // namespace kalvent
