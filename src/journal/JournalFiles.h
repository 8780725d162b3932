#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kalvent {

// The month files of a journal folder, oldest first (their names sort by date).
std::vector<std::filesystem::path> JournalFiles(const std::filesystem::path& folder);

// A journal file's bytes; false when it cannot be read (or is beyond any month's size).
bool ReadJournalFile(const std::filesystem::path& path, std::string& out);

}  // namespace kalvent
