#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "journal/JournalView.h"
#include "journal/KeyFile.h"
#include "plant/Context.h"
#include "plant/JournalSetup.h"

namespace kalvent::test {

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
