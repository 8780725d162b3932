// The language file writer: what it writes reads back through the reader to the same texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "core/TextCodec.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "texts/ButtonTexts.h"
#include "texts/LanguageFileWriter.h"
#include "texts/LanguageLines.h"
#include "texts/MainTexts.h"
#include "texts/SqlTexts.h"

namespace kalvent {
namespace {

using test::RecordingOperator;
using test::TempDir;

// A failed export is recorded with the writer's own error text, but the function still returns, so
// the caller goes on with whatever bytes are there. The fatal ASSERT macros cannot be used here,
// as they return without a value.
std::vector<std::byte> Make(const TextStore& texts, LanguageFileEncoding encoding) {
    std::vector<std::byte> bytes;
    std::string error;
    EXPECT_TRUE(MakeLanguageFile(texts, encoding, bytes, error)) << error;
    return bytes;
}

// Writes the bytes as a language file and loads it into a fresh store.
struct ReadBack {
    TempDir dir;
    RecordingOperator op;
    TextStore texts;
    explicit ReadBack(const std::vector<std::byte>& bytes) {
        const auto path = dir.Path() / "Language.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it; a named stream could still hold buffered bytes at that
        // point. Binary mode keeps the bytes as the writer made them on a platform that translates
        // line breaks.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        texts.Load(path, op);
    }
};

// Blanks at the end of a line are lost in any language file: the reader trims every line.
std::u16string WithoutBlanksAtLineEnds(const std::u16string& text) {
    std::u16string out;
    // Holds a run of blanks until the next character tells whether it stands at a line end. With
    // "ab", two blanks, a line break and " c", the two blanks are dropped at the break, while the
    // blank before c is put out together with it.
    std::u16string pending;
    for (char16_t c : text) {
        if (c == u' ') {
            pending += c;
            continue;
        }
        if (c != u'\n')
            out += pending;
        pending.clear();
        out += c;
    }
    // Blanks still pending here stood at the end of the text and are left out too.
    return out;
}

using EntryPlace = std::pair<Section, int>;
EntryPlace PlaceOf(NamedText auto entry) {
    return {SectionOf(entry), EntryNumber(entry)};
}

// The few texts whose line layout the file cannot carry, as the reader rebuilds them.
std::map<EntryPlace, std::string> LayoutTheFileCannotCarry() {
    // The degree sign takes two bytes in UTF-8, so the string constructor that repeats one char
    // cannot build the line; the loop appends the sign 56 times.
    const std::string rule = [] {
        std::string r;
        for (int k = 0; k < 56; ++k)
            r += "°";
        return r;
    }();
    // The leading blank belongs to the text itself. Entry 28 is built in as the rule, a line
    // break, this line and a final line break; it comes back with a blank in place of the first
    // break, hence two blanks in a row, and with nothing in place of the last.
    const std::string components =
        " Mit dem Haken wird jede Protokollzeile auch in die Datenbank geschrieben:";
    return {
        // Entry 28 holds two lines, the set-up text is rebuilt behind an empty own part.
        {{Section::TxtSQL, 28}, rule + " " + components},
        {PlaceOf(SqlText::Information),
         "\n Die Protokolldatenbank: Suche und Berichte über alle Chargen\n" + rule + " " + components +
             "\n\n 1.)  Lokaler PC: eine Datei im Ordner SQLDatabase, nichts zu installieren\n"
             " 2.)  Netzwerk: ein PostgreSQL-Server, im Feld BENUTZER@RECHNER:PORT/DATENBANK\n"
             " 3.)  Passwort: in einer Datei im Ordner CFG, nur für das Programm lesbar"},
        // The reader joins with one line break; the built-in text has an empty line between.
        {PlaceOf(MainText::NoProtocolsFound), "Keine Protokolle gefunden !\nBitte Auswahl-Kriterien ändern."},
    };
}

class LanguageFileRoundTrip : public ::testing::TestWithParam<LanguageFileEncoding> {};

TEST_P(LanguageFileRoundTrip, ExportedFileReadsBackAsTheBuiltInTexts) {
    const TextStore builtIn;
    ReadBack back(Make(builtIn, GetParam()));
    EXPECT_TRUE(back.op.Messages().empty());
    EXPECT_EQ(back.texts.Language(), "de");
    const auto layout = LayoutTheFileCannotCarry();
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        ASSERT_EQ(back.texts.EntryCount(section), builtIn.EntryCount(section));
        for (int e = 0; e < builtIn.EntryCount(section); ++e) {
            const std::u16string& read = back.texts.Get(section, e);
            const std::u16string& original = builtIn.Get(section, e);
            // Exceptions are still compared exactly, only against another text, so an entry that
            // stops being an exception fails the test as well.
            if (auto it = layout.find({section, e}); it != layout.end()) {
                EXPECT_EQ(ToUtf8(read), it->second) << ToUtf8(TextStore::Marker(section)) << " " << e;
                continue;
            }
            // Exactly the built-in text, unless that has blanks at line ends.
            EXPECT_EQ(ToUtf8(read), ToUtf8(WithoutBlanksAtLineEnds(original)))
                << ToUtf8(TextStore::Marker(section)) << " " << e;
        }
    }
}

TEST_P(LanguageFileRoundTrip, TranslatedTextsReadBackUnchanged) {
    // A store loaded from a translation is exported again: the multi-line texts are split into
    // the same entries, so the second reading joins each part exactly once.
    const TextStore builtIn;
    ReadBack first(Make(builtIn, GetParam()));
    // The first reading has already given the texts the layout a file can carry, so no exceptions
    // are needed here. A writer that put both lines of NoProtocolsFound into entry 67 would show
    // up, because the reader would add entry 99 a second time.
    ReadBack second(Make(first.texts, GetParam()));
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        for (int e = 0; e < builtIn.EntryCount(section); ++e)
            EXPECT_EQ(second.texts.Get(section, e), first.texts.Get(section, e)) << s << " " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LanguageFileRoundTrip,
                         ::testing::Values(LanguageFileEncoding::Utf16, LanguageFileEncoding::Latin1),
                         [](const ::testing::TestParamInfo<LanguageFileEncoding>& param) {
                             return param.param == LanguageFileEncoding::Utf16 ? "Utf16" : "Latin1";
                         });

// For a, CR LF, b, CR LF the start moves from 0 to 3 to 6, the size of the input. A last line
// without CR LF leaves the start short of the size: the expectation fails and that line is not
// returned.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
    return lines;
}

TEST(LanguageFileWriterTest, Latin1FileHoldsEveryMarkerAndEveryEntryInOrder) {
    const TextStore builtIn;
    const std::vector<std::byte> bytes = Make(builtIn, LanguageFileEncoding::Latin1);
    const std::vector<std::string> lines =
        Lines(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Language: de");
    std::size_t k = 1;
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        ASSERT_LT(k, lines.size());
        EXPECT_EQ(lines[k++], ToLatin1(TextStore::Marker(section)));
        for (int e = 0; e < builtIn.EntryCount(section); ++e) {
            ASSERT_LT(k, lines.size());
            // Searching backwards from position 0 can match at the start only, so this asks for a
            // prefix. The colon keeps "#1:" from matching the line of entry 10.
            EXPECT_EQ(lines[k++].rfind("#" + std::to_string(e) + ":", 0), 0u) << s << " " << e;
        }
    }
    EXPECT_EQ(k, lines.size());
    // Multi-line texts are written as their own first line; the reader appends the rest.
    auto has = [&](const std::string& utf8) {
        // Compares whole lines of any section, so "#11:" is matched only by an entry with no text
        // behind its colon. The UTF-8 literal is turned into Latin-1 because the lines hold the
        // raw bytes of the file.
        return std::find(lines.begin(), lines.end(), ToLatin1(FromUtf8(utf8))) != lines.end();
    };
    EXPECT_TRUE(has("#67:Keine Protokolle gefunden !"));
    EXPECT_TRUE(has("#99:Bitte Auswahl-Kriterien ändern."));
    EXPECT_TRUE(has("#56:   Protokoll"));
    EXPECT_TRUE(has("#10:Erstelle lokale"));
    EXPECT_TRUE(has("#11:"));
}

TEST(LanguageFileWriterTest, Utf16FileStartsWithTheByteOrderMark) {
    const std::vector<std::byte> bytes = Make(TextStore(), LanguageFileEncoding::Utf16);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], std::byte{0xFF});
    EXPECT_EQ(bytes[1], std::byte{0xFE});
    // The first code unit behind the mark is the L of "Language:", low byte first.
    EXPECT_EQ(bytes[2], std::byte{'L'});
    EXPECT_EQ(bytes[3], std::byte{0});
    EXPECT_EQ(bytes.size() % 2, 0u);
}

TEST(LanguageFileWriterTest, LanguageOfTheStoreIsWrittenAndReadBack) {
    TextStore::Tables tables;
    FillDefaultTexts(tables);
    tables[static_cast<std::size_t>(Section::TxtTasten)][0] = u"END";
    const TextStore english(tables, "en_GB");
    ReadBack back(Make(english, LanguageFileEncoding::Utf16));
    EXPECT_EQ(back.texts.Language(), "en_GB");
    EXPECT_EQ(back.texts.Get(ButtonText::End), u"END");
}

struct Refusal {
    const char* name;
    Section section;
    int entry;
    std::u16string text;
    LanguageFileEncoding encoding;
    std::string reason;
};

class LanguageFileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(LanguageFileRefusal, TextTheFileCannotCarryIsReported) {
    const Refusal& c = GetParam();
    TextStore::Tables tables;
    FillDefaultTexts(tables);
    tables[static_cast<std::size_t>(c.section)][static_cast<std::size_t>(c.entry)] = c.text;
    std::vector<std::byte> bytes;
    std::string error;
    EXPECT_FALSE(MakeLanguageFile(TextStore(tables), c.encoding, bytes, error));
    EXPECT_NE(error.find("entry " + std::to_string(c.entry) + " of " + ToUtf8(TextStore::Marker(c.section))),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// Each case breaks one limit. The omega is beyond 0xFF and has no Latin-1 byte; the other two
// cases use UTF-16, so the encoding cannot be the cause. The second text fills kMaxLanguageLine
// characters by itself, and its line has "#3:" in front as well. The third would make the reader
// see the start of another section inside an entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFileRefusal,
    ::testing::Values(Refusal{"OutsideLatin1", Section::TxtMain, 5, u"\u03a9 ohm",
                              LanguageFileEncoding::Latin1, "ISO 8859-1"},
                      Refusal{"LongerThanALine", Section::TxtError, 3, std::u16string(kMaxLanguageLine, u'x'),
                              LanguageFileEncoding::Utf16, "longer"},
                      Refusal{"HoldsAMarker", Section::TxtContext, 20, u"see TxtMain-------------- below",
                              LanguageFileEncoding::Utf16, "marker"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

TEST(LanguageFileWriterTest, LongestLineTheReaderTakesWhole) {
    // "#3:" and 296 characters make 299, the longest line the reader takes in one piece.
    TextStore::Tables tables;
    FillDefaultTexts(tables);
    // One, 294 and one characters make 296; the different first and last characters reveal a cut
    // at either end.
    const std::u16string text = u"a" + std::u16string(294, u'b') + u"c";
    tables[static_cast<std::size_t>(Section::TxtError)][3] = text;
    ReadBack back(Make(TextStore(tables), LanguageFileEncoding::Latin1));
    EXPECT_EQ(back.texts.Get(Section::TxtError, 3), text);
}

struct LanguageLineCase {
    const char* line;
    std::optional<std::string> tag;
};

class LanguageLine : public ::testing::TestWithParam<LanguageLineCase> {};

TEST_P(LanguageLine, Parsed) {
    EXPECT_EQ(ParseLanguageLine(FromUtf8(GetParam().line)), GetParam().tag);
}

// The keyword is matched without regard to case, and the blank behind it may be missing or a tab.
// Two or three letters pass as a language, a region may follow, and "pt-BR" is returned with an
// underscore as "pt_BR". One letter, six letters, or an underscore with nothing behind it give no
// value, nor does a line that begins with something other than the keyword.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageLine,
    ::testing::Values(
        LanguageLineCase{"Language: de", "de"}, LanguageLineCase{"language:en", "en"},
        LanguageLineCase{"LANGUAGE:\tfr", "fr"}, LanguageLineCase{"Language: en_GB", "en_GB"},
        LanguageLineCase{"Language: pt-BR", "pt_BR"}, LanguageLineCase{"Language: deu", "deu"},
        LanguageLineCase{"Language: d", std::nullopt}, LanguageLineCase{"Language: german", std::nullopt},
        LanguageLineCase{"Language: de/../x", std::nullopt}, LanguageLineCase{"Language: en_", std::nullopt},
        LanguageLineCase{"Language:", std::nullopt}, LanguageLineCase{"Sprache: de", std::nullopt},
        LanguageLineCase{"#1:Language: de", std::nullopt}));

}  // namespace
}  // namespace kalvent
