#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/DataPaths.h"
#include "platform/NewestRequestWorker.h"
#include "protocols/SealMark.h"

namespace kalvent {

// Checks the seals of the protocols a page lists on a thread of its own: a check reads the whole
// protocol and its seal, which for a long batch takes far longer than the window may wait. The
// marks come one by one, in the order of the list, through deliver, called on that thread: the
// receiver hands them over to its own thread and never touches a widget from deliver. A new list
// replaces the one being worked on; marks of the old list stop after the file being checked. The
// destructor waits for that file.
class SealMarkRunner {
  public:
    using Deliver = std::function<void(std::uint64_t ticket, std::size_t index, SealMark mark)>;

    explicit SealMarkRunner(Deliver deliver);

    void Run(std::uint64_t ticket, std::vector<std::filesystem::path> protocols, DataPaths paths);

  private:
    struct Request {
        std::uint64_t ticket = 0;
        std::vector<std::filesystem::path> protocols;
        DataPaths paths;
    };

    Deliver deliver_;
    NewestRequestWorker<Request> worker_;  // last: its thread ends before deliver_ goes
};

}  // namespace kalvent
