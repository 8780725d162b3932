// The language file reader: replaces default texts by the translations of the installed language.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/FileIo.h"
#include "texts/BlockFile.h"
#include "texts/LanguageJoins.h"
#include "texts/LanguageLines.h"
#include "texts/TextFormat.h"
#include "texts/TextStore.h"

namespace kalvent {

namespace {

constexpr std::u16string_view kCaption = u"A T T E N T I O N";
constexpr std::u16string_view kMissingFile =
    u"File  ' %s '  \n\nnot found, therefore now using default language (German)";
constexpr std::u16string_view kInvalidFile =
    u"Invalid file  ' %s '  \n\nfound, therefore now using default language (German)";
constexpr std::u16string_view kMissingSection =
    u"Section    ' %s '    is missing\n\nin file   ' %s '\n\n therefore now using default language (German)";

// A real language file is a few hundred kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;

void Warn(Operator& op, std::u16string_view text) {
    op.ShowMessage(kCaption, text, MessageIcon::Warning);
}

// The index of the first marker the line contains, in section order; -1 for none.
int MarkerIn(std::u16string_view line, const std::array<std::u16string, kSectionCount>& markers) {
    for (int s = 0; s < kSectionCount; ++s) {
        if (line.find(markers[static_cast<std::size_t>(s)]) != std::u16string_view::npos)
            return s;
    }
    return -1;
}

enum class FileRead { Ok, Missing, Unreadable };

FileRead ReadWholeFile(const std::filesystem::path& path, std::vector<std::byte>& content) {
    // One byte more than the limit, so that a larger file is recognised; what is read is what
    // counts, even when the file changes meanwhile.
    switch (ReadFilePrefix(path, kMaxFileSize + 1, content)) {
        case ReadStatus::Ok:
            return content.size() > kMaxFileSize ? FileRead::Unreadable : FileRead::Ok;
        case ReadStatus::Missing:
            return FileRead::Missing;
        case ReadStatus::Unreadable:
            break;
    }
    return FileRead::Unreadable;
}

}  // namespace

void TextStore::Load(const std::filesystem::path& languageFile, Operator& op) {
    Tables defaults;
    FillDefaultTexts(defaults);
    tables_ = defaults;
    language_ = kDefaultLanguage;

    std::array<std::u16string, kSectionCount> markers;
    for (int s = 0; s < kSectionCount; ++s)
        markers[static_cast<std::size_t>(s)] = Marker(static_cast<Section>(s));

    const std::u16string pathText = PathText(languageFile);
    std::vector<std::byte> content;
    switch (ReadWholeFile(languageFile, content)) {
        case FileRead::Missing:
            Warn(op, FormatText(kMissingFile, pathText));
            return;
        case FileRead::Unreadable:
            Warn(op, FormatText(kInvalidFile, pathText));
            return;
        case FileRead::Ok:
            break;
    }
    const std::vector<std::u16string> lines = SplitLanguageLines(DecodeLanguageFile(content));

    // Section check: every marker must appear, in table order, before anything is replaced.
    int awaited = 0;
    for (const std::u16string& line : lines) {
        if (awaited == kSectionCount)
            break;
        if (line.find(markers[static_cast<std::size_t>(awaited)]) != std::u16string::npos)
            ++awaited;
    }
    if (awaited < kSectionCount) {
        Warn(op, FormatText(kMissingSection, markers[static_cast<std::size_t>(awaited)], pathText));
        return;
    }

    int current = -1;
    for (const std::u16string& line : lines) {
        const int marker = MarkerIn(line, markers);
        if (marker >= 0) {
            current = marker;
            continue;
        }
        if (current < 0) {
            // Before the first marker only the language line means something.
            if (std::optional<std::string> language = ParseLanguageLine(line))
                language_ = *language;
            continue;
        }
        const std::optional<EntryLine> entry = ParseEntryLine(line);
        if (!entry)
            continue;
        Table& table = tables_[static_cast<std::size_t>(current)];
        if (entry->entry < 0 || entry->entry >= static_cast<long long>(table.size()))
            continue;
        const auto index = static_cast<std::size_t>(entry->entry);
        // Texts are formatted with the arguments their default expects; a translation that asks
        // for others would only print its own format, so the default stays.
        const std::u16string& original = defaults[static_cast<std::size_t>(current)][index];
        if (ConversionSignature(entry->text) != ConversionSignature(original))
            continue;
        table[index] = entry->text;
    }

    for (const LanguageJoin& join : kLanguageJoins) {
        Table& table = tables_[static_cast<std::size_t>(join.section)];
        table[static_cast<std::size_t>(join.target)] +=
            join.separator + table[static_cast<std::size_t>(join.part)];
    }
}

}  // namespace kalvent
