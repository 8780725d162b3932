#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kalvent {

// A protocol file below <data root>/LOGS/E1..E24 as the protocol database names it.
struct ProtocolFileEntry {
    int installation = 0;  // 1..24, from the folder
    std::string file;      // relative to the data root, '/'-separated, UTF-8
    std::filesystem::path path;
    std::filesystem::file_time_type modified;
};

// The name a protocol file has in the protocol database: relative to dataRoot, '/'-separated,
// UTF-8 (the whole path when it lies outside dataRoot).
std::string ProtocolCopyName(const std::filesystem::path& dataRoot, const std::filesystem::path& path);

// The protocol files (".XLS" in any case, not the seals beside them) of installations 1..24,
// installation by installation, each folder's files sorted by name. Folders that cannot be read
// are passed over.
std::vector<ProtocolFileEntry> ListProtocolFiles(const std::filesystem::path& dataRoot);

}  // namespace kalvent
