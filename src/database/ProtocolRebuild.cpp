#include "database/ProtocolRebuild.h"

#include <algorithm>
#include <system_error>

#include "platform/Utf8Path.h"
#include "protocols/ProtocolFileList.h"
#include "protocols/ProtocolReader.h"
#include "reports/BatchData.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// One transaction holds about this many lines: large enough that committing costs little, small
// enough that memory stays modest whatever the files hold.
constexpr std::size_t kLinesPerTransaction = 50000;

}  // namespace

bool ReadProtocolCopy(const fs::path& dataRoot, int installation, const std::string& file,
                      ProtocolFileCopy& copy) {
    ProtocolFileLines lines;
    if (!ReadCompleteProtocolLines(dataRoot / PathFromUtf8(file), lines.lines))
        return false;
    copy.summary = SummarizeBatch(installation, file, ReadBatch(lines));
    copy.lines = std::move(lines.lines);
    return true;
}

bool RebuildFromFiles(ProtocolDatabase& database, const fs::path& dataRoot, RebuildResult& result,
                      std::string& error) {
    // A plant without protocols still gets its (empty) tables, and a database that cannot be
    // reached fails before the files are read.
    if (!database.CreateTables(error))
        return false;
    std::vector<ProtocolFileCopy> pending;
    std::size_t pendingLines = 0;
    auto flush = [&]() {
        if (pending.empty())
            return true;
        if (!database.Replace(pending, error))
            return false;
        pending.clear();
        pendingLines = 0;
        return true;
    };
    for (const ProtocolFileEntry& entry : ListProtocolFiles(dataRoot)) {
        ProtocolFileCopy copy;
        if (!ReadProtocolCopy(dataRoot, entry.installation, entry.file, copy)) {
            result.unreadable.push_back(entry.file);
            continue;
        }
        ++result.protocols;
        result.lines += static_cast<long long>(copy.lines.size());
        pendingLines += copy.lines.size();
        pending.push_back(std::move(copy));
        if (pendingLines >= kLinesPerTransaction && !flush())
            return false;
    }
    return flush();
}

}  // namespace kalvent
