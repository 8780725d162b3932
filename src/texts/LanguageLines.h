#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvent {

// The pieces of the language file reader that work on bytes and characters only.

// Longest line the reader takes in one piece; a longer line is read as several lines.
inline constexpr std::size_t kMaxLanguageLine = 299;

// UTF-16LE when the content starts with the byte-order mark FF FE (the mark is dropped, an odd
// last byte is ignored), otherwise ISO 8859-1 (each byte is the character with the same code).
std::u16string DecodeLanguageFile(std::span<const std::byte> content);

// Splits the decoded file into the lines the reader works on: CR LF counts as one line end,
// pieces of at most kMaxLanguageLine characters, each trimmed of blanks, tabs, CR and LF and cut
// at a remaining CR, LF or NUL; empty lines are dropped.
std::vector<std::u16string> SplitLanguageLines(std::u16string_view text);

struct EntryLine {
    long long entry = 0;
    std::u16string text;
};

// An entry line: one leading character of any kind, the entry number in decimal (leading blanks
// and a sign allowed), ':' and the text. Nothing when the line has no number or no ':' after it.
std::optional<EntryLine> ParseEntryLine(std::u16string_view line);

// A line "Language: <tag>" (the word in any case; the tag two or three letters, optionally followed
// by '_' or '-' and a region, e.g. "de", "en_GB"). Nothing for any other line.
std::optional<std::string> ParseLanguageLine(std::u16string_view line);

}  // namespace kalvent
