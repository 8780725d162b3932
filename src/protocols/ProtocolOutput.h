#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/AppendFile.h"

namespace kalvent {

// One protocol file as the recorder writes it. Every line goes through a queue: a line the file
// does not take (full disk, I/O error) stays kept, and the next Flush writes the kept lines
// oldest first before anything newer. The target takes a line whole or not at all, so a fault
// delays lines but never cuts, reorders or glues them; the head, kept first, lands first.
class ProtocolOutput {
  public:
    ProtocolOutput(std::filesystem::path path, std::unique_ptr<AppendTarget> file)
        : path_(std::move(path)), file_(std::move(file)) {}

    // Puts the line (with its line end) behind the kept ones; call Flush to write.
    void Keep(std::string line) { kept_.push_back(std::move(line)); }
    // Writes kept lines in order, several whole lines per write, until the file refuses even
    // the oldest line alone; returns how many were written.
    std::size_t Flush();

    std::size_t Kept() const { return kept_.size(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::unique_ptr<AppendTarget> file_;
    std::deque<std::string> kept_;
};

}  // namespace kalvent
