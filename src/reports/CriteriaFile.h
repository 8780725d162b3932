#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DataPaths.h"

namespace kalvent {

// The plant's criteria file, CFG/Kriterien.txt, as the database page edits it: read and written
// as text, checked with the same parser the reports use.
std::filesystem::path CriteriaFilePath(const DataPaths& paths);

// The file's text; a missing file is an empty text. False when it cannot be read or is too
// large to be a criteria file.
bool LoadCriteriaText(const std::filesystem::path& path, std::string& text);

struct CriteriaTable;

// The plant's criteria for a report: none when the file is missing; false when it cannot be read
// (a verdict against nothing would mislead). Bad lines are in table.errors.
bool LoadPlantCriteria(const DataPaths& paths, CriteriaTable& table);

// Writes text whole (the old file stays on failure, with the reason in error) and returns in
// problems the lines the reports will not use ("line N: why"); they are saved all the same, so
// that a half-finished edit is not lost and every good line counts.
bool SaveCriteriaText(const std::filesystem::path& path, const std::string& text,
                      std::vector<std::string>& problems, std::string* error);

}  // namespace kalvent
