#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "alarms/AlarmRules.h"
#include "platform/DataPaths.h"

namespace kalvent {

// The plant's alarm rules, CFG/Alarme.txt.
std::filesystem::path AlarmRulesPath(const DataPaths& paths);

// What a new plant starts with: the silence, batch-verdict and record-at-risk alarms for every
// installation, the temperature and input alarms as commented examples, and comments that say
// every kind and key.
std::string_view DefaultAlarmRulesText();

// The rules in force. A missing file is first written with the default text (never over a file
// that appears meanwhile). A file that cannot be read or is larger than any rules file is not
// read at all: the default rules apply, and problem says why (English, naming the file); it is
// empty otherwise. Bad lines are in the result's errors.
AlarmRules LoadAlarmRules(const std::filesystem::path& path, std::string& problem);

// Writes an edited text whole (the old file stays on failure, with the reason in error) and
// returns in problems the lines left out; they are saved all the same, so that a half-finished
// edit is not lost.
bool SaveAlarmRulesText(const std::filesystem::path& path, std::string_view text,
                        std::vector<std::string>& problems, std::string* error);

}  // namespace kalvent
