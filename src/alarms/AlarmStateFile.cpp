/*
 * Moves the alarm list between memory and its file, leaving the format to ParseAlarmState and
 * AlarmStateText. Load and Save share refused_: what Load could not read, Save will not overwrite
 * until the name is found empty. Load belongs before the first Save, because it is Load that
 * copies a damaged file aside before a save replaces it.
 */
#include "alarms/AlarmStateFile.h"

#include <cstddef>
#include <span>
#include <system_error>

#include "platform/FileIo.h"
#include "platform/InputFile.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace {

// Thousands of listed alarms; a larger file is not one this program wrote.
constexpr std::size_t kMaxStateFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kBytesPerMiB = 1024 * 1024;

std::span<const std::byte> Bytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

}  // namespace

std::filesystem::path AlarmStatePath(const DataPaths& paths) {
    return paths.Status() / "ALARMSTATES";
}

// Serves the message only and decides nothing. symlink_status looks at the link itself rather than
// its target; a regular file gets "cannot be read" because callers ask only after a refusal.
std::string AlarmStateFile::WhatIsThere() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    switch (fs::symlink_status(path_, ec).type()) {
        case fs::file_type::symlink:
            return "is a symbolic link";
        case fs::file_type::directory:
            return "is a folder";
        case fs::file_type::fifo:
            return "is a FIFO";
        case fs::file_type::regular:
            return "cannot be read";
        default:
            return "is not a regular file";
    }
}

SavedAlarms AlarmStateFile::Load(std::string& problem) {
    problem.clear();
    const std::string name = PathToUtf8(path_);
    InputFile file;
    switch (file.Open(path_, LinkPolicy::Refuse)) {
        case ReadStatus::Missing:
            return {};
        case ReadStatus::Unreadable:
            refused_ = true;
            problem = name + " " + WhatIsThere() +
                      ": no alarm was taken from it, and the alarm states are not saved until it is removed";
            return {};
        case ReadStatus::Ok:
            break;
    }
    std::vector<std::byte> bytes;
    // The extra byte tells a file of exactly the limit from a larger one.
    if (!ReadUpTo(file, kMaxStateFileBytes + 1, bytes)) {
        refused_ = true;
        problem = name +
                  " cannot be read: no alarm was taken from it, and the alarm states are not saved until it "
                  "is removed";
        return {};
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string why;
    if (text.size() > kMaxStateFileBytes) {
        text = text.substr(0, kMaxStateFileBytes);
        why = "is larger than " + std::to_string(kMaxStateFileBytes / kBytesPerMiB) + " MiB; ";
    }
    std::string parseProblem;
    SavedAlarms saved = ParseAlarmState(text, parseProblem);
    if (parseProblem.empty())
        return saved;
    problem = name + " " + why + parseProblem;
    // Appending with += gives ALARMSTATES.damaged in the same folder, where / would look for a
    // file below it. The alarms that could be read are still returned, and a failed copy only adds
    // its reason to problem.
    std::filesystem::path copy = path_;
    copy += ".damaged";
    std::string error;
    if (WriteFileDurably(copy, Bytes(text), &error))
        problem += "; it is kept as " + PathToUtf8(copy);
    else
        problem += "; " + error;
    return saved;
}

bool AlarmStateFile::Save(const std::vector<Alarm>& alarms, long long nextId, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_type found = fs::symlink_status(path_, ec).type();
    // Only a missing file lifts an earlier refusal; this must be worked out before the test below
    // uses it. If the status cannot be determined, the type is neither not_found nor regular, and
    // this save is refused too.
    refused_ = refused_ && found != fs::file_type::not_found;
    if (refused_ || (found != fs::file_type::not_found && found != fs::file_type::regular)) {
        error =
            PathToUtf8(path_) + " " + WhatIsThere() + ": the alarm states are not saved until it is removed";
        return false;
    }
    // Cleared only once nothing bars the write, so a successful save leaves error empty, which
    // AlarmService::SaveProblem passes on as "the file holds the list".
    error.clear();
    return WriteFileDurably(path_, Bytes(AlarmStateText(alarms, nextId)), &error);
}

}  // namespace kalvent
