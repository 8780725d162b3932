#pragma once

#include <fmt/printf.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/TerminalText.h"
#include "core/TextCodec.h"
#include "platform/Utf8Path.h"

namespace kalvent::cli {

// Everything kalventctl prints goes out through Out() and Err(). Their format is the program's
// own text; every text argument is taken as outside text (a name or text from a file, a file
// name, a controller's or a database's text, an error that may quote any of them) and passes
// TerminalText on its way, so no command can forget the filter for one of its names.
//
// ShownText is text that already passed the filter with the output's own separators kept (the
// columns of a protocol line, a row of tab-separated fields); only the functions below make one.
class ShownText {
  public:
    const std::string& Text() const { return text_; }

  private:
    explicit ShownText(std::string text) : text_(std::move(text)) {}
    friend ShownText Columns(const std::vector<std::string>& fields);
    friend ShownText KeepingTabs(std::u16string_view text);
    std::string text_;
};

// Fields (UTF-8) each filtered, then joined by tabs: a tab inside a field never shifts a column.
ShownText Columns(const std::vector<std::string>& fields);
// A line whose tabs are its own column separators (a protocol line).
ShownText KeepingTabs(std::u16string_view text);

namespace detail {

inline std::string Shown(std::string_view utf8) {
    return TerminalText(FromUtf8(utf8));
}
inline std::string Shown(const std::string& utf8) {
    return Shown(std::string_view(utf8));
}
inline std::string Shown(const char* utf8) {
    return Shown(std::string_view(utf8));
}
inline std::string Shown(std::u16string_view text) {
    return TerminalText(text);
}
inline std::string Shown(const std::u16string& text) {
    return TerminalText(text);
}
inline std::string Shown(const std::filesystem::path& path) {
    return Shown(PathToUtf8(path));
}
inline const std::string& Shown(const ShownText& text) {
    return text.Text();
}
template <typename T>
requires std::is_arithmetic_v<T> T Shown(T number) {
    return number;
}

}  // namespace detail

// printf-style, checked by {fmt} at run time.
template <typename... Args>
void Out(const char* format, const Args&... args) {
    fmt::printf(format, detail::Shown(args)...);
}
template <typename... Args>
void Err(const char* format, const Args&... args) {
    fmt::fprintf(stderr, format, detail::Shown(args)...);
}

}  // namespace kalvent::cli
