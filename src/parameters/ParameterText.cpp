/*
 * Converts both ways between the integers a parameter set holds and the texts a page shows for
 * them. Towards the page, a raw value is divided by its scale's divisor and put through the
 * scale's format. Towards the store, a text passes ReadNumber, is multiplied by the same divisor,
 * rounded, and ends in Narrow; ConvertEntry applies Min and Max on the way, StoredValue does not.
 * UTF-16 texts are first reduced to ASCII so that one parser serves both kinds.
 */
#include "parameters/ParameterText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/TextCodec.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The clamp must come before the cast, because converting a double outside the int32 range is
// undefined and ReadNumber can return infinity. A word value of 40000 ends as 32767, a byte value
// of -3 as 0.
std::int32_t Narrow(double scaled, bool word) {
    // Saturating: a value beyond the element width cannot come from a page entry; if one ever
    // reaches here it keeps the nearest representable value rather than wrapping around.
    double lo = word ? -32768.0 : 0.0;
    double hi = word ? 32767.0 : 255.0;
    return static_cast<std::int32_t>(std::clamp(scaled, lo, hi));
}

// std::round takes halves away from zero: with divisor 10, "0.75" becomes 7.5 and then 8.
double Scaled(double number, const ParamDefinition& d) {
    return std::round(number * ParameterDefinitions::ScaleOf(d.scaleIndex).divisor);
}

// Only ASCII characters can belong to a number; anything else ends it.
std::string AsciiOnly(std::u16string_view text) {
    // Replacing a foreign character instead of dropping it keeps the digits around it apart; 0x7f
    // is neither digit nor blank.
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
    return narrow;
}

}  // namespace

std::u16string FormatValueText(std::int32_t raw, int scaleIndex) {
    Scale s = ParameterDefinitions::ScaleOf(scaleIndex);
    return FormatText(FromLatin1(s.format), static_cast<double>(raw) / s.divisor);
}

std::string FormatValue(std::int32_t raw, int scaleIndex) {
    return ToLatin1(FormatValueText(raw, scaleIndex));
}

double ReadNumber(std::string_view text) {
    std::size_t p = 0;
    while (p < text.size() && IsBlank(text[p]))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    // The sign is consumed above because from_chars rejects a leading plus. digits counts both
    // sides of the point, so "5." and ".5" are numbers while a lone "." gives 0.
    std::size_t start = p, digits = 0;
    while (p < text.size() && IsDigit(text[p]))
        ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && IsDigit(text[p]))
            ++p, ++digits;
    }
    if (digits == 0)
        return 0.0;
    // An exponent belongs to the number only when at least one digit follows it.
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-'))
            ++q;
        if (q < text.size() && IsDigit(text[q])) {
            while (q < text.size() && IsDigit(text[q]))
                ++q;
            p = q;
        }
    }
    double value = 0.0;
    auto result = std::from_chars(text.data() + start, text.data() + p, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: huge numbers are clamped by the caller, tiny ones read as 0.
        std::string_view number = text.substr(start, p - start);
        auto e = number.find_first_of("eE");
        std::string_view mantissa = number.substr(0, e);
        std::string_view integral = mantissa.substr(0, mantissa.find('.'));
        // With an exponent its sign decides: 1e-999 gives 0, 1e999 infinity. Without one, an
        // integral part of only zeros means too small. number[e + 1] exists because the scan takes
        // an exponent only with a digit behind it.
        bool tiny = e != std::string_view::npos ? number[e + 1] == '-'
                                                : integral.find_first_not_of('0') == std::string_view::npos;
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

bool StartsWithNumber(std::string_view text) {
    std::size_t p = 0;
    while (p < text.size() && IsBlank(text[p]))
        ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    if (p < text.size() && text[p] == '.')
        ++p;
    return p < text.size() && IsDigit(text[p]);
}

double ReadNumber(std::u16string_view text) {
    return ReadNumber(std::string_view(AsciiOnly(text)));
}

std::int32_t ConvertEntry(std::string_view text, const ParamDefinition& d) {
    double v = Scaled(ReadNumber(text), d);
    v = std::clamp(v, static_cast<double>(d.min), static_cast<double>(d.max));
    return Narrow(v, d.word);
}

std::int32_t ConvertEntry(std::u16string_view text, const ParamDefinition& d) {
    return ConvertEntry(std::string_view(AsciiOnly(text)), d);
}

std::int32_t StoredValue(std::string_view text, const ParamDefinition& d) {
    return Narrow(Scaled(ReadNumber(text), d), d.word);
}

}  // namespace kalvent
