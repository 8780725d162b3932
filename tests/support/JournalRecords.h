#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "journal/JsonLine.h"

namespace kalvent::test {

// The records of every journal file in the folder, month by month; lines that are no record are
// left out (tests of damaged journals read the files themselves).
inline std::vector<JsonFields> JournalRecords(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<JsonFields> records;
    for (const auto& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            JsonFields fields;
            if (ParseJsonLine(line, fields))
                records.push_back(std::move(fields));
        }
    }
    return records;
}

// A field's value as written, or "<none>".
inline std::string Field(const JsonFields& f, const char* key) {
    const std::string* v = FindField(f, key);
    return v ? *v : "<none>";
}

}  // namespace kalvent::test
