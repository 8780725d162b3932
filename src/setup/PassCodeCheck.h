#pragma once

#include <string>

namespace kalvent {

// The user level a pass code grants: 1..8 for the eight pass codes, 9 and 10 for the service
// codes, 0 for anything else (empty, wrong, or a different case). The codes are never kept in
// the clear; only their hashes are compared.
int PassCodeLevel(const std::u16string& code);

}  // namespace kalvent
