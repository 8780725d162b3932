#pragma once

#include <optional>
#include <string_view>

namespace kalvent {

// Numbers as people and the alarm files write them: the whole text is the number, or it is none.

// A whole number from lowest to highest.
std::optional<long long> WholeNumber(std::string_view text, long long lowest, long long highest);
// A decimal number without an exponent, with a point or a comma ("2.5", "2,5").
std::optional<double> DecimalNumber(std::string_view text);

}  // namespace kalvent
