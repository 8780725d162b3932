#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "alarms/AlarmStateText.h"
#include "platform/DataPaths.h"

namespace kalvent {

// The listed alarms survive a restart in STATUS/ALARMSTATES.
std::filesystem::path AlarmStatePath(const DataPaths& paths);

// The alarm list's file, replaced whole and durably at every save, so a power cut leaves the
// old list or the new one. Whatever sits at its name is taken as found: a FIFO or a folder is
// never opened to wait on, a symbolic link is not followed, and such a thing (or a file that
// cannot be read) is not replaced either: the list is kept in memory and every save says why it
// cannot be written, until the name is free or holds a regular file again. A damaged file (empty,
// cut short, garbage) is copied beside it as "<name>.damaged" before anything replaces it.
class AlarmStateFile {
  public:
    explicit AlarmStateFile(std::filesystem::path path) : path_(std::move(path)) {}

    // The alarms the file holds. problem (English, naming the file) says what was wrong with it;
    // empty when the file was whole or is missing.
    SavedAlarms Load(std::string& problem);
    // False, with the reason in error, when the list could not be written.
    bool Save(const std::vector<Alarm>& alarms, long long nextId, std::string& error);

    const std::filesystem::path& Path() const { return path_; }

  private:
    // What is at the name when it is no readable regular file, as a phrase after the name.
    std::string WhatIsThere() const;

    std::filesystem::path path_;
    bool refused_ = false;  // what was found at the name is kept
};

}  // namespace kalvent
