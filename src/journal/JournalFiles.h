#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InputFile.h"

namespace kalvent {

// The month files of a journal folder, oldest first (their names sort by date).
std::vector<std::filesystem::path> JournalFiles(const std::filesystem::path& folder);

// A journal file's bytes; false when it cannot be read (or is beyond any month's size).
bool ReadJournalFile(const std::filesystem::path& path, std::string& out);

// Hands each line of a journal file to `each` (without its line end; `ended` is false for a last
// line that has none), reading piece by piece: memory stays bounded by the longest line. Missing
// when there is no file, Unreadable when it cannot be read (what was handed over stands).
using JournalLineHandler = std::function<void(std::string_view line, bool ended)>;
ReadStatus ReadJournalLines(const std::filesystem::path& path, const JournalLineHandler& each);

}  // namespace kalvent
