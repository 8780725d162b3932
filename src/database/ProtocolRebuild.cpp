#include "database/ProtocolRebuild.h"

#include <algorithm>
#include <system_error>

#include "platform/DataPaths.h"
#include "platform/Utf8Path.h"
#include "protocols/ProtocolReader.h"
#include "reports/BatchData.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// One transaction holds about this many lines: large enough that committing costs little, small
// enough that memory stays modest whatever the files hold.
constexpr std::size_t kLinesPerTransaction = 50000;

bool ProtocolName(const fs::path& name) {
    std::string ext = name.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".xls";
}

}  // namespace

bool ReadProtocolCopy(const fs::path& dataRoot, int installation, const std::string& file,
                      ProtocolFileCopy& copy) {
    ProtocolFileLines lines;
    if (!ReadProtocolFile(dataRoot / PathFromUtf8(file), lines))
        return false;
    if (!lines.lastLineComplete && !lines.lines.empty())
        lines.lines.pop_back();
    lines.lastLineComplete = true;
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
    const DataPaths paths(dataRoot, {});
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
    for (int n = 1; n <= 24; ++n) {
        const fs::path folder = paths.ProtocolFolder(n);
        std::error_code ec;
        std::vector<fs::path> files;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError) && ProtocolName(it->path().filename()))
                files.push_back(it->path().filename());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& name : files) {
            const std::string file = "LOGS/E" + std::to_string(n) + "/" + PathToUtf8(name);
            ProtocolFileCopy copy;
            if (!ReadProtocolCopy(dataRoot, n, file, copy)) {
                result.unreadable.push_back(file);
                continue;
            }
            ++result.protocols;
            result.lines += static_cast<long long>(copy.lines.size());
            pendingLines += copy.lines.size();
            pending.push_back(std::move(copy));
            if (pendingLines >= kLinesPerTransaction && !flush())
                return false;
        }
    }
    return flush();
}

}  // namespace kalvent
