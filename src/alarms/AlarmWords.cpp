/*
 * Translates enum values to their file words and operator texts, and words back to values. A Names
 * specialisation per enum holds an array of words and the first AlarmText of a block, and the
 * shared templates work by position in them. The enumerators' numbers serve as those positions, so
 * reordering an enum or an array changes what is written and how stored words are read.
 */
#include "alarms/AlarmWords.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace kalvent {

namespace {

// The words in the order of the enumerators; their texts follow the first one in AlarmText.
template <typename Enum>
struct Names;

template <>
struct Names<AlarmKind> {
    static constexpr std::string_view kWords[] = {"kammer", "kern",    "charge",
                                                  "stille", "eingang", "aufzeichnung"};
    static constexpr AlarmText kFirstText = AlarmText::ChamberDeviation;
};

template <>
struct Names<AlarmState> {
    static constexpr std::string_view kWords[] = {"normal", "active", "active-acknowledged", "returned",
                                                  "shelved"};
    static constexpr AlarmText kFirstText = AlarmText::StateNormal;
};

template <typename Enum>
std::size_t Index(Enum value) {
    // A number past the end is cut to the last entry, so the array is not read beyond its end: for
    // AlarmState, 9 becomes 4, "shelved".
    return std::min(static_cast<std::size_t>(value), std::size(Names<Enum>::kWords) - 1);
}

}  // namespace

template <typename Enum>
std::string_view WordOf(Enum value) {
    return Names<Enum>::kWords[Index(value)];
}

template <typename Enum>
std::optional<Enum> OfWord(std::string_view word) {
    const auto& words = Names<Enum>::kWords;
    // The whole word must match, letter case included.
    const auto found = std::find(std::begin(words), std::end(words), word);
    if (found == std::end(words))
        return std::nullopt;
    return static_cast<Enum>(found - std::begin(words));
}

template <typename Enum>
AlarmText TextOf(Enum value) {
    // State number 3 gives StateNormal + 3, which is StateReturnedUnacknowledged.
    return static_cast<AlarmText>(static_cast<std::size_t>(Names<Enum>::kFirstText) + Index(value));
}

// The templates are defined in this source, so others can link just the instantiations listed
// here; a further enum needs its own Names and three more lines.
template std::string_view WordOf(AlarmKind);
template std::string_view WordOf(AlarmState);
template std::optional<AlarmKind> OfWord(std::string_view);
template std::optional<AlarmState> OfWord(std::string_view);
template AlarmText TextOf(AlarmKind);
template AlarmText TextOf(AlarmState);

std::string KindWords() {
    std::string words;
    for (const std::string_view word : Names<AlarmKind>::kWords)
        words += (words.empty() ? "" : ", ") + std::string(word);
    return words;
}

}  // namespace kalvent
