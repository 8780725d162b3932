/*
 * Passes protocol searches to a worker thread, which hands each result on with the ticket of its
 * request, and decides when a failed database search is worth a message.
 */
#include "protocols/ProtocolSearchRunner.h"

namespace kalvent {

ProtocolSearchRunner::ProtocolSearchRunner(Deliver deliver)
    : thread_([deliver = std::move(deliver)](Request& r) {
          deliver(r.ticket, SearchProtocols(r.listed, r.text, r.source));
      }) {}

void ProtocolSearchRunner::Run(std::uint64_t ticket, std::vector<std::string> listed, std::string text,
                               ProtocolSearchSource source) {
    thread_.Post(Request{ticket, std::move(listed), std::move(text), std::move(source)});
}

// An empty databaseError counts as a working search and rearms the message, so failure, failure,
// success, failure gives true, false, false, true.
bool SearchOutage::TellAfter(const ProtocolSearchResult& result) {
    if (result.databaseError.empty()) {
        told_ = false;
        return false;
    }
    if (told_)
        return false;
    told_ = true;
    return true;
}

}  // namespace kalvent
