#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kalvent {

// What happened, as one journal record says it. The writer adds the times and the chain hash.
// The event names are plain English phrases ("login", "parameter change", "protocol closed")
// that tools can filter on; the details are fields in the order they were set.
struct JournalEvent {
    using Value = std::variant<std::string, long long>;

    std::string event;
    int installation = 0;  // 1..24, 0 when the event concerns no installation
    std::string level;     // the user level ("0".."10"), or "service" for the command line
    std::vector<std::pair<std::string, Value>> fields;

    JournalEvent() = default;
    JournalEvent(std::string name, int installationNumber, std::string userLevel)
        : event(std::move(name)), installation(installationNumber), level(std::move(userLevel)) {}

    JournalEvent& Set(std::string key, std::string_view value) {
        fields.emplace_back(std::move(key), std::string(value));
        return *this;
    }
    JournalEvent& Set(std::string key, long long value) {
        fields.emplace_back(std::move(key), value);
        return *this;
    }
};

}  // namespace kalvent
