/*
 * Turns the raw bytes of a language file into characters, cuts these into clean lines and
 * recognises what a single line says. The reader calls the steps in that order: decoding,
 * splitting, then the language parser for lines before the first section marker and the entry
 * parser for lines after it. The functions share no state, and a line that does not fit its form
 * gives an empty optional instead of an error.
 */
#include "texts/LanguageLines.h"

namespace kalvent {

namespace {

bool IsTrimmed(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
// Wider than IsTrimmed: the range from tab to CR also takes in vertical tab and form feed.
bool IsNumberSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::u16string CleanLine(std::u16string_view piece) {
    std::size_t begin = 0;
    std::size_t end = piece.size();
    while (begin < end && IsTrimmed(piece[begin]))
        ++begin;
    while (end > begin && IsTrimmed(piece[end - 1]))
        --end;
    std::u16string_view line = piece.substr(begin, end - begin);
    // A NUL ends the text as it would in a C string; a lone CR or LF left inside ends the line.
    const std::size_t cut = line.find_first_of(std::u16string_view(u"\r\n\0", 3));
    if (cut != std::u16string_view::npos)
        line = line.substr(0, cut);
    return std::u16string(line);
}

}  // namespace

std::u16string DecodeLanguageFile(std::span<const std::byte> content) {
    std::u16string text;
    if (content.size() >= 2 && content[0] == std::byte{0xFF} && content[1] == std::byte{0xFE}) {
        text.reserve(content.size() / 2);
        for (std::size_t i = 2; i + 1 < content.size(); i += 2) {
            // The low byte comes first: AC 20 gives U+20AC.
            text += static_cast<char16_t>(std::to_integer<unsigned>(content[i]) |
                                          (std::to_integer<unsigned>(content[i + 1]) << 8));
        }
    } else {
        text.reserve(content.size());
        for (std::byte b : content)
            text += static_cast<char16_t>(std::to_integer<unsigned>(b));
    }
    return text;
}

std::vector<std::u16string> SplitLanguageLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::u16string piece;
    auto flush = [&] {
        std::u16string line = CleanLine(piece);
        if (!line.empty())
            lines.push_back(std::move(line));
        piece.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Text-mode reading turns CR LF into one LF.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        piece += c;
        // A line of exactly 299 characters is flushed before its LF arrives; the LF then forms a
        // piece of its own, which is cleaned to nothing and dropped.
        if (c == u'\n' || piece.size() >= kMaxLanguageLine)
            flush();
    }
    // The last line may lack a line end.
    if (!piece.empty())
        flush();
    return lines;
}

std::optional<EntryLine> ParseEntryLine(std::u16string_view line) {
    // Far above every table size; larger numbers are simply out of range.
    constexpr long long kLimit = 1000000000;
    // Starting at 1 holds even for an empty line: each loop checks the size first, and no digits
    // are found.
    std::size_t i = 1;  // the leading character carries no meaning
    while (i < line.size() && IsNumberSpace(line[i]))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == u'+' || line[i] == u'-'))
        negative = line[i++] == u'-';
    const std::size_t digits = i;
    long long number = 0;
    while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') {
        // Stops the growth before it can overflow, while the digits are still consumed so that the
        // ':' is found. 12345678901 stays at 1234567890, which is still beyond any table.
        if (number < kLimit)
            number = number * 10 + (line[i] - u'0');
        ++i;
    }
    if (i == digits)
        return std::nullopt;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    if (i >= line.size() || line[i] != u':')
        return std::nullopt;
    // Splits at the first ':' after the number and keeps the rest as it is: "#12: a:b" gives entry
    // 12 with " a:b", and "#12:" gives an empty text.
    return EntryLine{negative ? -number : number, std::u16string(line.substr(i + 1))};
}

std::optional<std::string> ParseLanguageLine(std::u16string_view line) {
    constexpr std::u16string_view kKey = u"language:";
    if (line.size() <= kKey.size())
        return std::nullopt;
    for (std::size_t i = 0; i < kKey.size(); ++i) {
        char16_t c = line[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != kKey[i])
            return std::nullopt;
    }
    std::size_t i = kKey.size();
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    auto isRegion = [&](char16_t c) { return isLetter(c) || (c >= u'0' && c <= u'9'); };
    std::string tag;
    // A fourth letter is left unread, so "engl" fails at the check for the end of the line.
    while (i < line.size() && isLetter(line[i]) && tag.size() < 3)
        tag += static_cast<char>(line[i++]);
    if (tag.size() < 2)
        return std::nullopt;
    if (i < line.size() && (line[i] == u'_' || line[i] == u'-')) {
        std::string region;
        for (++i; i < line.size() && isRegion(line[i]) && region.size() < 8; ++i)
            region += static_cast<char>(line[i]);
        if (region.size() < 2)
            return std::nullopt;
        // Either separator is stored as '_': "en-GB" becomes "en_GB".
        tag += '_' + region;
    }
    if (i != line.size())
        return std::nullopt;
    return tag;
}

}  // namespace kalvent
