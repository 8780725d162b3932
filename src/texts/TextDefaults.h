#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "texts/TextStore.h"

// Building blocks of the German default tables, shared by the TextDefaults*.cpp files.
namespace kalvent::text_defaults {

// The text of entries that exist in the language file but have no real default.
inline constexpr std::u16string_view kNoText = u"...";

// Stores texts into consecutive entries starting at first.
void Put(TextStore::Table& table, int first, std::initializer_list<std::u16string_view> texts);
void Put(TextStore::Table& table, int first, std::span<const std::u16string_view> texts);
// Stores one text into the entries first..last.
void Fill(TextStore::Table& table, int first, int last, std::u16string_view text);
// The text padded with blanks to width characters (left unchanged when it is longer).
std::u16string PadRight(std::u16string_view text, std::size_t width);

// The section groups; each fills the sections named after it in Section.h.
void FillMainTexts(TextStore::Tables& tables);
void FillParameterTexts(TextStore::Tables& tables);
void FillFunctionTexts(TextStore::Tables& tables);
// The entries after the original numbering (MainTexts.h, SqlTexts.h).
void FillAddedTexts(TextStore::Tables& tables);

inline TextStore::Table& TableOf(TextStore::Tables& tables, Section section) {
    return tables[static_cast<std::size_t>(section)];
}

}  // namespace kalvent::text_defaults
