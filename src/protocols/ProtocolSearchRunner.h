#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/NewestRequestWorker.h"
#include "protocols/ProtocolPageSearch.h"

namespace kalvent {

// Hands out a rising number for every search the page starts; only the answer carrying the
// newest number is shown, so the answer to an older text never replaces that of a newer one.
class SearchTickets {
  public:
    std::uint64_t Issue() { return ++newest_; }
    bool Newest(std::uint64_t ticket) const { return ticket == newest_; }

  private:
    std::uint64_t newest_ = 0;
};

// Runs the database searches of the protocol page on a thread of its own, so that a database that
// is slow or does not answer never holds up the window. One search runs at a time; a request made
// meanwhile waits in a single place, where a newer request replaces it. The thread gets copies of
// everything it needs and reports through deliver, called on that thread: the receiver must hand
// the result over to its own thread and never touch a widget from deliver. The destructor waits
// for the search that runs (a database gives up within its connect time-out).
class ProtocolSearchRunner {
  public:
    using Deliver = std::function<void(std::uint64_t ticket, ProtocolSearchResult result)>;

    explicit ProtocolSearchRunner(Deliver deliver);

    void Run(std::uint64_t ticket, std::vector<std::string> listed, std::string text,
             ProtocolSearchSource source);

  private:
    struct Request {
        std::uint64_t ticket;
        std::vector<std::string> listed;
        std::string text;
        ProtocolSearchSource source;
    };

    Deliver deliver_;
    NewestRequestWorker<Request> worker_;  // last: its thread ends before deliver_ goes
};

// Whether a failed database search is told to the operator: the first failure after a search that
// worked (or since the page was made) is, the ones that follow while the database stays away are
// not, so that every keystroke does not bring the same message again.
class SearchOutage {
  public:
    bool TellAfter(const ProtocolSearchResult& result);

  private:
    bool told_ = false;
};

}  // namespace kalvent
