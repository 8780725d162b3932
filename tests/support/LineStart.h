#pragma once

#include <cstddef>
#include <string>

namespace kalvent::test {

// Where line n (from 1) of a text of line-ended records starts: the place a test damages.
inline std::size_t LineStart(const std::string& s, int n) {
    std::size_t at = 0;
    for (int k = 1; k < n; ++k)
        at = s.find('\n', at) + 1;
    return at;
}

}  // namespace kalvent::test
