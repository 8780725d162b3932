#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parameters/ParameterDefinitions.h"

namespace kalvent {

// Conversions between stored parameter values and the texts of the parameter pages.

// The scale's format applied to raw / divisor, e.g. raw 7 of scale 1 gives "    0.7".
std::string FormatValue(std::int32_t raw, int scaleIndex);
std::u16string FormatValueText(std::int32_t raw, int scaleIndex);

// The leading decimal number of the text: blanks are skipped, reading stops at the first
// character that does not belong to the number, a text without a leading number is 0.
double ReadNumber(std::string_view text);
double ReadNumber(std::u16string_view text);
// Whether the text, after leading blanks, starts with a number ReadNumber would read.
bool StartsWithNumber(std::string_view text);

// Entry to value: the number times the scale divisor, rounded to the nearest integer, clamped
// into [Min, Max] and then narrowed to the parameter's width.
std::int32_t ConvertEntry(std::string_view text, const ParamDefinition& definition);
std::int32_t ConvertEntry(std::u16string_view text, const ParamDefinition& definition);

// What "store values from texts" does with one text: number times divisor, rounded, narrowed
// to the width without applying Min/Max (the page texts were clamped when they were entered).
std::int32_t StoredValue(std::string_view text, const ParamDefinition& definition);

}  // namespace kalvent
