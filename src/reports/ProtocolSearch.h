#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvent {

// What `kalventctl db find` and the protocol page's search ask the protocol database for. Every
// field left empty matches anything; the dates are "YYYY-MM-DD" and take whole days, matched
// against the protocol's start.
struct ProtocolSearch {
    std::optional<int> installation;
    std::string from;
    std::string to;
    std::optional<int> program;
    std::optional<long long> batch;
    std::optional<long long> product;
};

// Takes "YYYY-MM-DD" or the German "DD.MM.YYYY" and gives "YYYY-MM-DD"; false with the reason
// for anything else, including days a month does not have.
bool ParseSearchDate(std::string_view text, std::string& isoDate, std::string& error);

}  // namespace kalvent
