/*
 * Keeps one protocol name per installation in memory and mirrors the whole set to a text file. Set
 * loads the file first, changes one slot and calls Save, and a pending flag carries a failed write
 * over to the next attempt.
 */
#include "protocols/OpenProtocolMarks.h"

#include <span>
#include <string_view>
#include <vector>

#include "plant/JournalSetup.h"
#include "platform/FileIo.h"

namespace kalvent {

namespace {

// Far more than 24 lines of names: a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 16 * 1024;

}  // namespace

void OpenProtocolMarks::Load() {
    if (loaded_)
        return;
    // Set before the read, so a file that cannot be read is not tried again and leaves the slots
    // empty.
    loaded_ = true;
    std::vector<std::byte> bytes;
    if (ReadFilePrefix(file_, kMaxFileBytes, bytes) != ReadStatus::Ok)
        return;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        const std::string name(line.substr(tab + 1));
        // Only a plain protocol name of the installation the line claims: never a path elsewhere.
        const int n = ProtocolInstallation(name);
        // The number must match digit for digit: "03" is refused where "3" is meant.
        if (n == 0 || std::to_string(n) != line.substr(0, tab) ||
            name.find_first_of("/\\") != std::string::npos || !name.ends_with(".XLS"))
            continue;
        // Numbers count from 1 and slots from 0; of two valid lines for one installation the later
        // wins.
        names_[static_cast<std::size_t>(n - 1)] = name;
    }
}

const std::string& OpenProtocolMarks::Name(int i) const {
    return names_[static_cast<std::size_t>(i)];
}

bool OpenProtocolMarks::Set(int i, std::string name) {
    // Save rewrites the whole file, so marks not yet loaded would be lost from it.
    Load();
    auto& slot = names_[static_cast<std::size_t>(i)];
    if (slot == name && !pending_)
        return true;
    slot = std::move(name);
    pending_ = true;
    return Save();
}

bool OpenProtocolMarks::Save() {
    if (!pending_)
        return true;
    std::string text;
    for (int i = 0; i < kInstallations; ++i) {
        if (!names_[static_cast<std::size_t>(i)].empty())
            text += std::to_string(i + 1) + "\t" + names_[static_cast<std::size_t>(i)] + "\n";
    }
    pending_ = !WriteFileDurably(file_, std::as_bytes(std::span(text)), nullptr);
    return !pending_;
}

}  // namespace kalvent
