#include "protocols/ProtocolSearchRunner.h"

namespace kalvent {

ProtocolSearchRunner::ProtocolSearchRunner(Deliver deliver) : deliver_(std::move(deliver)) {}

ProtocolSearchRunner::~ProtocolSearchRunner() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.reset();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ProtocolSearchRunner::Run(std::uint64_t ticket, std::vector<std::string> listed, std::string text,
                               ProtocolSearchSource source) {
    {
        const std::lock_guard lock(mutex_);
        waiting_ = Request{ticket, std::move(listed), std::move(text), std::move(source)};
        if (!thread_.joinable())
            thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void ProtocolSearchRunner::Work() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
            if (stop_)
                return;
            request = std::move(*waiting_);
            waiting_.reset();
        }
        ProtocolSearchResult result = SearchProtocols(request.listed, request.text, request.source);
        deliver_(request.ticket, std::move(result));
    }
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
