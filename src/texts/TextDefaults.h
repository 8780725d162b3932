#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "texts/CText.h"

// Building blocks of the German default tables, shared by the TextDefaults*.cpp files.
namespace kalvent::text_defaults {

// The text of entries that exist in the language file but have no real default.
inline constexpr std::u16string_view kNoText = u"...";

// Stores texts into consecutive entries starting at first.
void Put(CText::Table& table, int first, std::initializer_list<std::u16string_view> texts);
void Put(CText::Table& table, int first, std::span<const std::u16string_view> texts);
// Stores one text into the entries first..last.
void Fill(CText::Table& table, int first, int last, std::u16string_view text);
// The text padded with blanks to width characters (left unchanged when it is longer).
std::u16string PadRight(std::u16string_view text, std::size_t width);

// The section groups; each fills the sections named after it in Section.h.
void FillMainTexts(CText::Tables& tables);
void FillParameterTexts(CText::Tables& tables);
void FillFunctionTexts(CText::Tables& tables);
// The entries after the original numbering (AddedTexts.h).
void FillAddedTexts(CText::Tables& tables);

inline CText::Table& TableOf(CText::Tables& tables, Section section) {
    return tables[static_cast<std::size_t>(section)];
}

}  // namespace kalvent::text_defaults
