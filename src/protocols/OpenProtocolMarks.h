#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "core/InstallationTable.h"

namespace kalvent {

// For each installation, the file name of the protocol whose batch is still running as far as the
// recorder knows: set when a protocol opens, cleared when its program is seen to end. A protocol
// closed because the engine stopped (or was killed) keeps its mark, so a restart can tell a batch
// that may go on from one that ended in order, which is never continued.
//
// Kept in one small text file, "<n>\t<file name>" per marked installation, replaced whole and
// durably at every change. A change that cannot be saved stays pending and is saved with the next
// call of Save.
class OpenProtocolMarks {
  public:
    explicit OpenProtocolMarks(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file once; a missing or unreadable file marks nothing, a line that names no
    // protocol of its installation is passed over.
    void Load();
    // The marked protocol's file name in the installation's folder, empty when none.
    const std::string& Name(int installation) const;
    // Marks (or with an empty name clears) and saves; false when the save failed.
    bool Set(int installation, std::string name);
    // Saves a pending change; true when nothing is pending afterwards.
    bool Save();

  private:
    std::filesystem::path file_;
    std::array<std::string, kInstallations> names_{};
    bool loaded_ = false;
    bool pending_ = false;
};

}  // namespace kalvent
