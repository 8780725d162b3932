#pragma once

#include <concepts>
#include <type_traits>

#include "texts/Section.h"

namespace kalvent {

// An enum that names entries of one section of the text store. Each such enum has a SectionOf
// overload next to it, so that a text is read by its name alone and can never be taken from the
// wrong section: texts.Get(MainText::Installation).
template <typename Entry>
concept NamedText = std::is_enum_v<Entry> && requires(Entry entry) {
    { SectionOf(entry) } -> std::same_as<Section>;
};

// The entry number of a named text, for tables that count or step through entries.
template <NamedText Entry>
constexpr int EntryNumber(Entry entry) {
    return static_cast<int>(entry);
}

}  // namespace kalvent
