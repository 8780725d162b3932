#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "texts/TextStore.h"

namespace kalvent {

enum class LanguageFileEncoding { Utf16, Latin1 };

// The text an entry is written with. An entry line holds no line break, so a text of several
// lines that the reader joins from other entries is written as its own first part only (the
// reader appends the rest again), and any other line break becomes one blank.
std::u16string LanguageFileEntryText(const TextStore& texts, Section section, int entry);

// The texts as a complete language file in the form the reader takes: a "Language:" line with
// the store's language, then every section marker in order, each followed by one line
// "#<entry>:<text>" per entry of the section; CR LF line ends; UTF-16LE with the byte-order mark,
// or ISO 8859-1. Reading the file back gives the same texts wherever the format can carry them
// (it cannot carry blanks at the end of a text). False, with the reason, when a text cannot be
// written: a character outside ISO 8859-1 in an 8-bit file, a line longer than the reader takes
// in one piece, or a text that holds a section marker.
bool MakeLanguageFile(const TextStore& texts, LanguageFileEncoding encoding, std::vector<std::byte>& out,
                      std::string& error);

}  // namespace kalvent
