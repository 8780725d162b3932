#pragma once

#include <cstddef>

namespace kalvent {

// Reads what standard input has without blocking longer than timeoutMs, so that a reader thread
// notices the end of its program. Returns the number of bytes read (0: nothing yet), or -1 at
// the end of the input or on an error.
long ReadStandardInput(char* buffer, std::size_t size, int timeoutMs);

}  // namespace kalvent
