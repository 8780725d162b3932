#pragma once

#include <optional>
#include <string>

namespace kalvent {

// True when standard input is a terminal, where a person types.
bool StandardInputIsTerminal();

// One line of standard input without its line end; nullopt at the end of the input. On a
// terminal the prompt goes to standard error first and what is typed is not shown.
std::optional<std::string> ReadHiddenLine(const char* prompt);

}  // namespace kalvent
