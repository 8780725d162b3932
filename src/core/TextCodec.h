#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvent {

// Conversions between the core's UTF-16 texts and the byte forms they meet outside:
// UTF-8 (terminal, file names on Linux) and ISO 8859-1 (protocols, program files, language files).

std::string ToUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// Characters above U+00FF become '?'.
std::string ToLatin1(std::u16string_view text);
std::u16string FromLatin1(std::string_view bytes);

// Convenience for literals in tests and defaults.
inline std::u16string U16(std::string_view utf8) {
    return FromUtf8(utf8);
}

// The path as the operator reads it (UTF-16).
std::u16string PathText(const std::filesystem::path& path);

}  // namespace kalvent
