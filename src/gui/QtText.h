/*
 * Converts between the core's UTF-16 strings and QString, and fetches stored texts ready for
 * widgets.
 */
#pragma once

#include <QString>
#include <string>

#include "texts/TextStore.h"

namespace kalvent {

inline QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string ToU16(const QString& text) {
    // utf16() points to unsigned short, hence the cast. Passing the size keeps a text with
    // embedded null characters whole.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}
// A text of the text store as the widgets take it.
inline QString Tx(const TextStore& texts, Section section, int entry) {
    return ToQString(texts.Get(section, entry));
}
template <NamedText Entry>
QString Tx(const TextStore& texts, Entry entry) {
    return ToQString(texts.Get(entry));
}

}  // namespace kalvent
