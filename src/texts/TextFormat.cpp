/*
 * Formats stored texts with printf-style arguments and lists the conversions a text contains.
 * FormatTextArgs turns the UTF-16 format into UTF-8, lets fmt do the formatting and converts the
 * result back; an exception on the way leads to the unformatted text. ConversionSignature scans
 * the text without fmt, using helpers that advance a shared index past the optional parts of a
 * conversion.
 */
#include "texts/TextFormat.h"

#include <exception>

namespace kalvent {

namespace detail {

std::u16string FormatTextArgs(std::u16string_view format, fmt::printf_args args) {
    const std::string utf8 = ToUtf8(format);
    try {
        return FromUtf8(fmt::vsprintf(fmt::string_view(utf8.data(), utf8.size()), args));
    } catch (const std::exception&) {
        return std::u16string(format);
    }
}

}  // namespace detail

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Skips "<digits>$" (an argument position) when it stands at i; returns whether it did.
bool SkipPosition(std::u16string_view text, std::size_t& i) {
    std::size_t k = i;
    while (k < text.size() && IsDigit(text[k]))
        ++k;
    // Without the '$' the index stays where it was, because the same digits may be a width: "%2$s"
    // has a position, "%12d" does not.
    if (k > i && k < text.size() && text[k] == u'$') {
        i = k + 1;
        return true;
    }
    return false;
}

void SkipWidthOrPrecision(std::u16string_view text, std::size_t& i) {
    if (i < text.size() && text[i] == u'*') {
        ++i;
        // A '*' takes its value from an argument, which can have a position of its own, as in
        // "%*2$d".
        SkipPosition(text, i);
        return;
    }
    while (i < text.size() && IsDigit(text[i]))
        ++i;
}

}  // namespace

std::vector<std::string> ConversionSignature(std::u16string_view text) {
    static constexpr std::u16string_view kFlags = u"-+ #0'";
    static constexpr std::u16string_view kLengths = u"hlLqjztI";
    static constexpr std::u16string_view kConversions = u"diouxXeEfFgGaAcspn";
    std::vector<std::string> signature;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'%') {
            ++i;
            continue;
        }
        const std::size_t start = i++;
        if (i < text.size() && text[i] == u'%') {
            ++i;
            continue;
        }
        SkipPosition(text, i);
        while (i < text.size() && kFlags.find(text[i]) != std::u16string_view::npos)
            ++i;
        SkipWidthOrPrecision(text, i);
        if (i < text.size() && text[i] == u'.') {
            ++i;
            SkipWidthOrPrecision(text, i);
        }
        while (i < text.size() && kLengths.find(text[i]) != std::u16string_view::npos) {
            ++i;
            // "I64" / "I32" length prefixes.
            while (i < text.size() && IsDigit(text[i]))
                ++i;
        }
        if (i < text.size() && kConversions.find(text[i]) != std::u16string_view::npos) {
            ++i;
            // Keeps the text from the '%' through the conversion letter, so "%-8.2f kg"
            // contributes "%-8.2f".
            signature.push_back(ToUtf8(text.substr(start, i - start)));
        } else {
            // Not a conversion: resume right after the '%' so that a '%' swallowed by a broken
            // sequence is still seen.
            i = start + 1;
        }
    }
    return signature;
}

}  // namespace kalvent
