/*
 * Ties the criteria parser to the plant's configuration folder, loading the text from there and
 * writing edited text back.
 */
#include "reports/CriteriaFile.h"

#include <cstddef>
#include <span>

#include "platform/FileIo.h"
#include "reports/Criteria.h"

namespace kalvent {

namespace {
// A criteria file holds a line per program; a larger file is no criteria file.
constexpr std::size_t kLimit = 1 << 20;
}  // namespace

std::filesystem::path CriteriaFilePath(const DataPaths& paths) {
    return paths.Cfg() / "Kriterien.txt";
}

// Only Unreadable counts as failure; any other status returns true with whatever text the read
// left.
bool LoadCriteriaText(const std::filesystem::path& path, std::string& text) {
    return ReadSmallText(path, kLimit, text) != ReadStatus::Unreadable;
}

bool LoadPlantCriteria(const DataPaths& paths, CriteriaTable& table) {
    std::string text;
    if (!LoadCriteriaText(CriteriaFilePath(paths), text))
        return false;
    // Reached only after a successful load, so a failure leaves the caller's table unchanged.
    table = ParseCriteria(text);
    return true;
}

// Problems are reported but do not stop the write: the text is stored with its bad lines, and the
// return value speaks of the write alone.
bool SaveCriteriaText(const std::filesystem::path& path, const std::string& text,
                      std::vector<std::string>& problems, std::string* error) {
    problems = ParseCriteria(text).errors;
    return WriteFileDurably(path, std::as_bytes(std::span(text.data(), text.size())), error);
}

}  // namespace kalvent
