#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace kalvent {

// Whether a record could be written to the journal in folder now: the key is usable (read, or
// made on first use) and the month's file opens for appending. A command that changes something
// asks before it changes anything, so that it never makes a change it cannot journal. False with
// the reason.
bool JournalWritable(const std::filesystem::path& folder, const std::filesystem::path& keyFile,
                     std::chrono::system_clock::time_point now, std::string& why);

}  // namespace kalvent
