#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "journal/JournalView.h"
#include "journal/JsonLine.h"
#include "journal/KeyFile.h"
#include "plant/Context.h"
#include "plant/JournalSetup.h"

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

// Everything the plant's journal holds so far, oldest first (queued records written first; a
// journal that cannot write shows as records missing).
inline std::vector<JournalEntry> JournalRecords(Context& ctx) {
    if (ctx.journal)
        ctx.journal->Flush(std::chrono::seconds(10));
    return ReadJournal(JournalFolder(ctx.paths), KeyFilePath(ctx.paths.Cfg())).entries;
}

// The records of one event.
inline std::vector<JournalEntry> RecordsOf(Context& ctx, const std::string& event) {
    std::vector<JournalEntry> out;
    for (auto& e : JournalRecords(ctx)) {
        if (e.event == event)
            out.push_back(std::move(e));
    }
    return out;
}

// A detail of a record, "<none>" when it has none of that name.
inline std::string Detail(const JournalEntry& e, const std::string& key) {
    for (const auto& [k, v] : e.details) {
        if (k == key)
            return v;
    }
    return "<none>";
}

}  // namespace kalvent::test
