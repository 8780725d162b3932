#include "protocols/ProtocolSearchRunner.h"

namespace kalvent {

ProtocolSearchRunner::ProtocolSearchRunner(Deliver deliver)
    : deliver_(std::move(deliver)), worker_([this](Request request) {
          deliver_(request.ticket, SearchProtocols(request.listed, request.text, request.source));
      }) {}

void ProtocolSearchRunner::Run(std::uint64_t ticket, std::vector<std::string> listed, std::string text,
                               ProtocolSearchSource source) {
    worker_.Post(Request{ticket, std::move(listed), std::move(text), std::move(source)});
}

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
