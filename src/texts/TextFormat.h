#pragma once

#include <fmt/printf.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/TextCodec.h"

namespace kalvent {

namespace detail {

// UTF-16 arguments go to the formatter as UTF-8; everything else is passed as it is (narrow
// strings are taken as UTF-8), so that the formatter's run-time type check sees the caller's real
// type.
inline std::string ToFormatArg(std::u16string_view text) {
    return ToUtf8(text);
}
inline std::string ToFormatArg(const std::u16string& text) {
    return ToUtf8(text);
}
inline std::string ToFormatArg(const char16_t* text) {
    return text ? ToUtf8(text) : std::string();
}
template <typename T>
requires(!std::is_convertible_v<const T&, std::u16string_view>) const T& ToFormatArg(const T& value) {
    return value;
}

std::u16string FormatTextArgs(std::u16string_view format, fmt::printf_args args);

}  // namespace detail

// Applies printf-style conversions to a text of the store. Every text that carries conversions is
// formatted through here: the formatter checks each argument's type against its conversion at run
// time, and any mismatch (wrong type, missing argument, broken conversion) yields the format text
// unchanged instead of throwing or reading stray memory.
template <typename... Args>
std::u16string FormatText(std::u16string_view format, const Args&... args) {
    return detail::FormatTextArgs(format, fmt::make_printf_args(detail::ToFormatArg(args)...));
}

// The conversions of a text in order, each as written (e.g. "%d", "%s", "%.0f", "%-*d"); "%%" and
// anything that is not a complete conversion (such as the "% R" of "% RF") are left out. Two texts
// with equal signatures take the same arguments.
std::vector<std::string> ConversionSignature(std::u16string_view text);

}  // namespace kalvent
