#pragma once

#include <cstdlib>
#include <string>

namespace kalvent::test {

// A loopback port of a test, moved by KALVENT_TEST_PORT_SHIFT (default 0) so that a second run of
// the same tests on one machine, such as the Windows build under Wine, can keep clear of the first.
inline int TestPort(int port) {
    const char* shift = std::getenv("KALVENT_TEST_PORT_SHIFT");
    return port + (shift != nullptr ? std::atoi(shift) : 0);
}

}  // namespace kalvent::test
