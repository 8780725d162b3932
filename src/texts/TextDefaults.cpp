/*
 * Builds the German default tables. FillDefaultTexts first gives each section its fixed number of
 * empty entries, then lets the four group fillers write their texts by entry number. The fillers
 * share the small helpers above it, which write into existing entries and do not grow a table, so
 * the sizing has to come first.
 */
#include "texts/TextDefaults.h"

#include "texts/MainTexts.h"
#include "texts/SqlTexts.h"

namespace kalvent {

namespace text_defaults {

void Put(TextStore::Table& table, int first, std::span<const std::u16string_view> texts) {
    std::size_t index = static_cast<std::size_t>(first);
    // A list that runs past the table's end makes at() throw std::out_of_range.
    for (std::u16string_view text : texts)
        table.at(index++) = std::u16string(text);
}

void Put(TextStore::Table& table, int first, std::initializer_list<std::u16string_view> texts) {
    Put(table, first, std::span<const std::u16string_view>(texts.begin(), texts.size()));
}

void Fill(TextStore::Table& table, int first, int last, std::u16string_view text) {
    for (int i = first; i <= last; ++i)
        table.at(static_cast<std::size_t>(i)) = std::u16string(text);
}

std::u16string PadRight(std::u16string_view text, std::size_t width) {
    std::u16string padded(text);
    if (padded.size() < width)
        padded.append(width - padded.size(), u' ');
    return padded;
}

}  // namespace text_defaults

void FillDefaultTexts(TextStore::Tables& tables) {
    // Table sizes are fixed: the language file addresses entries by number, and the pages index
    // them directly (e.g. function names by 16 x sub-type + function code).
    static constexpr int kSql = kSqlTextEntries, kMain = kMainTextEntries;
    // One size per section, in the order of the Section values, which TableOf uses as index.
    static constexpr int kSizes[kSectionCount] = {30,  15,  kSql, kMain, 80,  24, 48, 32, 50, 50,
                                                  50,  50,  50,   160,   20,  50, 50, 50, 50, 150,
                                                  160, 160, 50,   160,   100, 20, 48, 24, 32};
    // assign also drops earlier contents, so a second call starts again from empty entries.
    for (int s = 0; s < kSectionCount; ++s) {
        tables[static_cast<std::size_t>(s)].assign(static_cast<std::size_t>(kSizes[s]), std::u16string());
    }
    text_defaults::FillMainTexts(tables);
    text_defaults::FillParameterTexts(tables);
    text_defaults::FillFunctionTexts(tables);
    text_defaults::FillAddedTexts(tables);
}

}  // namespace kalvent
