#pragma once

#include <span>

#include "texts/Section.h"

namespace kalvent {

// Texts of several lines are split over several entries in the language file (an entry holds no
// line break) and put together again after loading: the target becomes target + separator +
// part, in this order. The reader applies them; the writer splits the targets accordingly.
struct LanguageJoin {
    Section section;
    int target;
    const char16_t* separator;
    int part;
};

inline constexpr LanguageJoin kLanguageJoins[] = {
    {Section::TxtSQL, 11, u"\n", 27},  {Section::TxtSQL, 11, u"\n", 28},  {Section::TxtSQL, 11, u"\n\n", 29},
    {Section::TxtSQL, 11, u"\n", 30},  {Section::TxtSQL, 11, u"\n", 31},  {Section::TxtSQL, 0, u"\n", 32},
    {Section::TxtSQL, 5, u"\n", 33},   {Section::TxtSQL, 10, u"\n", 34},  {Section::TxtSQL, 10, u"\n", 35},
    {Section::TxtSQL, 2, u"\n", 36},   {Section::TxtSQL, 3, u"\n", 36},   {Section::TxtSQL, 7, u"\n", 36},
    {Section::TxtSQL, 8, u"\n", 36},   {Section::TxtSQL, 18, u"\n", 37},  {Section::TxtSQL, 19, u"\n", 38},
    {Section::TxtMain, 21, u"\n", 90}, {Section::TxtMain, 56, u"\n", 97}, {Section::TxtMain, 57, u"\n", 98},
    {Section::TxtMain, 67, u"\n", 99},
};

}  // namespace kalvent
