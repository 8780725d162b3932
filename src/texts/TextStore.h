#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Operator.h"
#include "texts/NamedText.h"
#include "texts/Section.h"

namespace kalvent {

// The text store: every text the program shows or writes into a protocol, addressed by section
// and entry number (the language file's numbering); code reads an entry by its name (NamedText).
// Constructed with the German defaults; Load() then applies the language file once, before any
// thread starts. Read-only afterwards, so every thread may read it.
class TextStore {
  public:
    using Table = std::vector<std::u16string>;
    using Tables = std::array<Table, kSectionCount>;
    static constexpr const char* kDefaultLanguage = "de";

    TextStore();
    // Given texts, for tests and tools; the tables must have the built-in sizes.
    explicit TextStore(Tables tables, std::string language = kDefaultLanguage);

    // Applies the language file (replacing entries, then joining the multi-line entries);
    // reports a missing, unreadable or incomplete file through op and keeps the defaults.
    void Load(const std::filesystem::path& languageFile, Operator& op);

    // The entry's text; an entry outside the section's table reads as the empty text.
    const std::u16string& Get(Section section, int entry) const;
    template <NamedText Entry>
    const std::u16string& Get(Entry entry) const {
        return Get(SectionOf(entry), EntryNumber(entry));
    }
    int EntryCount(Section section) const;

    // The language of the texts as a tag such as "de" or "en": German for the built-in texts,
    // else what the language file names on a "Language:" line before its first section marker.
    // The desktop program loads the toolkit's own texts (standard buttons and dialogs) for it.
    const std::string& Language() const { return language_; }

    // The section's 21-character marker, e.g. "TxtMain--------------".
    static std::u16string Marker(Section section);

    // "PROGRAM<n>.PRG" / "PROGRAM<n>.PG1" for installation number n = 1..24 (never from the file).
    static std::u16string ProgramStoreName(int installationNumber, bool toka2700);

  private:
    Tables tables_;
    std::string language_ = kDefaultLanguage;
};

// Fills every table with its German default (sizes included).
void FillDefaultTexts(TextStore::Tables& tables);

}  // namespace kalvent
