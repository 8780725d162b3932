/*
 * Reads numbers strictly with std::from_chars, which ignores the locale. Both functions return
 * nothing for leading blanks, a plus sign, trailing characters or a value out of range.
 */
#include "alarms/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kalvent {

std::optional<long long> WholeNumber(std::string_view text, long long lowest, long long highest) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest)
        return std::nullopt;
    return value;
}

std::optional<double> DecimalNumber(std::string_view text) {
    std::string number(text);
    // One comma becomes the point, but "1.234,5" turns into "1.234.5" and is refused at the second
    // point.
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    const char* last = number.data() + number.size();
    const auto [end, ec] = std::from_chars(number.data(), last, value, std::chars_format::fixed);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    if (number.empty() || ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace kalvent
