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

bool LoadCriteriaText(const std::filesystem::path& path, std::string& text) {
    std::vector<std::byte> bytes;
    switch (ReadFilePrefix(path, kLimit + 1, bytes)) {
        case ReadStatus::Missing:
            text.clear();
            return true;
        case ReadStatus::Unreadable:
            return false;
        case ReadStatus::Ok:
            break;
    }
    if (bytes.size() > kLimit)
        return false;
    text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

bool LoadPlantCriteria(const DataPaths& paths, CriteriaTable& table) {
    std::string text;
    if (!LoadCriteriaText(CriteriaFilePath(paths), text))
        return false;
    table = ParseCriteria(text);
    return true;
}

bool SaveCriteriaText(const std::filesystem::path& path, const std::string& text,
                      std::vector<std::string>& problems, std::string* error) {
    problems = ParseCriteria(text).errors;
    return WriteFileDurably(path, std::as_bytes(std::span(text.data(), text.size())), error);
}

}  // namespace kalvent
