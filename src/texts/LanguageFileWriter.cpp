// The language file writer: the counterpart of the reader, for translators' templates.
#include "texts/LanguageFileWriter.h"

#include <string_view>

#include "core/TextCodec.h"
#include "texts/LanguageJoins.h"
#include "texts/LanguageLines.h"

namespace kalvent {

namespace {

bool IsLineBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

std::u16string_view TrimLeft(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    return text;
}

// Line breaks cannot stand inside an entry line; each run of them becomes one blank.
std::u16string OneLine(std::u16string_view text) {
    std::u16string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) {
            line += text[i];
            continue;
        }
        // Leaves i on the last break of the run, so that the outer loop goes on with the next
        // ordinary character: "a\r\n\r\nb" becomes "a b".
        while (i + 1 < text.size() && IsLineBreak(text[i + 1]))
            ++i;
        line += u' ';
    }
    return line;
}

// A target can have several joins; the first in table order counts, because the reader appends the
// parts in that order. For TxtSQL entry 11 that is the join with part 27, ahead of 28 to 31. Null
// when the entry is no join target.
const LanguageJoin* FirstJoinOf(Section section, int entry) {
    for (const LanguageJoin& join : kLanguageJoins) {
        if (join.section == section && join.target == entry)
            return &join;
    }
    return nullptr;
}

// A join target holds its own part and, from the line on which its first appended part begins,
// the parts the reader appends again; only the own part goes into the file.
std::u16string OwnPart(std::u16string_view text, std::u16string_view firstPart) {
    const std::u16string_view wanted = TrimLeft(firstPart);
    std::size_t lineStart = 0;
    // An empty part would match the first line and leave nothing, so it goes straight to the
    // fallback. After the last line lineStart is text.size() + 1, which ends the loop.
    while (!wanted.empty() && lineStart <= text.size()) {
        std::size_t lineEnd = text.find(u'\n', lineStart);
        if (lineEnd == std::u16string_view::npos)
            lineEnd = text.size();
        const std::u16string_view line = TrimLeft(text.substr(lineStart, lineEnd - lineStart));
        // Only the start of the line has to agree, with leading blanks ignored on both sides. For
        // "A\n\nB\nC" and the part "B" the match is at offset 3, and the text before it, "A\n\n",
        // is cut back to "A".
        if (line.substr(0, wanted.size()) == wanted) {
            std::u16string_view own = text.substr(0, lineStart);
            while (!own.empty() && IsLineBreak(own.back()))
                own.remove_suffix(1);
            return std::u16string(own);
        }
        lineStart = lineEnd + 1;
    }
    // Not found: the first line alone is the best guess.
    return std::u16string(text.substr(0, text.find(u'\n')));
}

// The 8-bit branch keeps just the low byte of a character, so entry lines must have passed the
// 0xFF check in MakeLanguageFile first.
void Append(std::vector<std::byte>& out, std::u16string_view line, LanguageFileEncoding encoding) {
    for (char16_t c : line) {
        if (encoding == LanguageFileEncoding::Utf16) {
            out.push_back(static_cast<std::byte>(c & 0xFF));
            out.push_back(static_cast<std::byte>(c >> 8));
        } else {
            out.push_back(static_cast<std::byte>(c));
        }
    }
}

std::string EntryName(Section section, int entry) {
    return "entry " + std::to_string(entry) + " of " + ToUtf8(TextStore::Marker(section));
}

}  // namespace

std::u16string LanguageFileEntryText(const TextStore& texts, Section section, int entry) {
    const std::u16string& text = texts.Get(section, entry);
    // After a join the reader leaves the part's own entry as it was, so its text is still there to
    // show where the appended parts begin in the target.
    if (const LanguageJoin* join = FirstJoinOf(section, entry))
        return OneLine(OwnPart(text, OneLine(texts.Get(section, join->part))));
    return OneLine(text);
}

bool MakeLanguageFile(const TextStore& texts, LanguageFileEncoding encoding, std::vector<std::byte>& out,
                      std::string& error) {
    std::vector<std::u16string> markers;
    for (int s = 0; s < kSectionCount; ++s)
        markers.push_back(TextStore::Marker(static_cast<Section>(s)));

    std::vector<std::u16string> lines;
    // Has to come before the first marker, since the reader looks for the language only there.
    lines.push_back(u"Language: " + FromLatin1(texts.Language()));
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        lines.push_back(markers[static_cast<std::size_t>(s)]);
        for (int e = 0; e < texts.EntryCount(section); ++e) {
            std::u16string line =
                u"#" + FromLatin1(std::to_string(e)) + u":" + LanguageFileEntryText(texts, section, e);
            // The limit covers the prefix too: "#12:" leaves 295 characters for the text. The
            // reader would split a longer line and lose the rest or take it for another line.
            if (line.size() > kMaxLanguageLine) {
                error = EntryName(section, e) + " is longer than a language file line can be";
                return false;
            }
            // The reader searches for markers anywhere in a line, so such an entry would be
            // skipped and would switch the section for the entries after it.
            for (const std::u16string& marker : markers) {
                if (line.find(marker) != std::u16string::npos) {
                    error = EntryName(section, e) + " holds a section marker";
                    return false;
                }
            }
            if (encoding == LanguageFileEncoding::Latin1) {
                for (char16_t c : line) {
                    if (c > 0xFF) {
                        error = EntryName(section, e) + " holds a character outside ISO 8859-1";
                        return false;
                    }
                }
            }
            lines.push_back(std::move(line));
        }
    }

    // Every entry has passed its checks by now; a refusal above returns with out unchanged.
    out.clear();
    if (encoding == LanguageFileEncoding::Utf16) {
        // Without these two bytes the reader would decode the file as one byte per character.
        out.push_back(std::byte{0xFF});
        out.push_back(std::byte{0xFE});
    }
    for (const std::u16string& line : lines) {
        Append(out, line, encoding);
        // Goes through Append so that the line end has the width of the encoding: four bytes in
        // UTF-16, two in ISO 8859-1.
        Append(out, u"\r\n", encoding);
    }
    return true;
}

}  // namespace kalvent
