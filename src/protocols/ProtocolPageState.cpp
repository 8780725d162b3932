#include "protocols/ProtocolPageState.h"

namespace kalvent {

void ProtocolPageState::Choose(std::filesystem::path file) {
    chosen_ = std::move(file);
    shown_.clear();
}

void ProtocolPageState::Clear() {
    chosen_.clear();
    shown_.clear();
}

void ProtocolPageState::Opened() {
    shown_ = chosen_;
}

ProtocolPageState::Buttons ProtocolPageState::Enabled() const {
    const bool chosen = !chosen_.empty();
    // The report reads the chosen file itself and shows nothing on the page.
    return {chosen, Loaded(), Loaded(), chosen};
}

}  // namespace kalvent
