#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvent {

// A line of tab-separated fields, as the alarm state file and the alarm requests are written.
// A backslash, tab, line feed or carriage return inside a field is written \\, \t, \n or \r, so
// that any text stays one field of one line.
std::string JoinFields(const std::vector<std::string>& fields);
std::vector<std::string> SplitFields(std::string_view line);

}  // namespace kalvent
