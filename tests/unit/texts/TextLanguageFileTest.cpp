/*
 * Loads language files made on the spot and compares the resulting texts, language and messages
 * with what the reader must deliver. LanguageFileBuilder composes the file as UTF-8 text, Latin1
 * or Utf16WithMark turns it into bytes, and Loaded writes them to a temporary folder and reads
 * them into a fresh store. A file with all markers in order replaces single entries and then has
 * its split texts joined; one that is missing, unreadable or incomplete must leave the German
 * defaults and give one warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/TextCodec.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "texts/ErrorTexts.h"
#include "texts/LanguageJoins.h"
#include "texts/MainTexts.h"
#include "texts/ProtocolTitleTexts.h"
#include "texts/SqlTexts.h"
#include "texts/StepColumnTexts.h"
#include "texts/TabTexts.h"
#include "texts/TextStore.h"

namespace kalvent {
namespace {

using test::RecordingOperator;
using test::TempDir;

// Common ending of the three warnings about a file that is not taken.
const std::string kEnd = "therefore now using default language (German)";

// Builds a language file in UTF-8 source form: every marker in order (or as told), each followed
// by its entry lines.
class LanguageFileBuilder {
  public:
    // Lines of one section keep the order of the calls. The place of the section in the file is
    // decided by Order alone, so calls for different sections may come in any sequence.
    LanguageFileBuilder& Line(Section s, std::string line) {
        lines_[static_cast<int>(s)].push_back(std::move(line));
        return *this;
    }
    // Without this call, or with an empty list, all sections are written in ascending order. A
    // negative number writes nothing, so a list holding just -1 gives a file without markers,
    // which an empty list could not express. Lines of a section that is not listed are left out of
    // the file.
    LanguageFileBuilder& Order(std::vector<int> order) {
        order_ = std::move(order);
        return *this;
    }
    // Written as it stands in front of the first marker, so the caller supplies the line break,
    // and the line ending chosen in Text does not apply to it.
    LanguageFileBuilder& Preamble(std::string text) {
        preamble_ = std::move(text);
        return *this;
    }
    std::string Text(const std::string& eol = "\n") const {
        std::string out = preamble_;
        std::vector<int> order = order_;
        if (order.empty()) {
            for (int s = 0; s < kSectionCount; ++s)
                order.push_back(s);
        }
        for (int s : order) {
            if (s < 0)
                continue;  // a file without that marker line
            // The marker is wrapped in other text, as in "// TxtTab--------------- (section 0)",
            // so the reader has to find it inside a line and not only as a whole line.
            out += "// " + ToUtf8(TextStore::Marker(static_cast<Section>(s))) + " (section " +
                   std::to_string(s) + ")" + eol;
            auto it = lines_.find(s);
            if (it == lines_.end())
                continue;
            for (const std::string& l : it->second)
                out += l + eol;
        }
        return out;
    }

  private:
    std::map<int, std::vector<std::string>> lines_;
    std::vector<int> order_;
    std::string preamble_;
};

// The stream is closed when the function returns, before Load opens the file. Binary mode matters
// for UTF-16, where a byte 0x0A may be half of a character and must not be turned into a line
// break.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Latin1(const std::string& utf8) {
    return ToLatin1(FromUtf8(utf8));
}

std::string Utf16WithMark(const std::string& utf8) {
    // The mark in its little-endian form; each code unit follows with its low byte first. The euro
    // sign U+20AC, for example, becomes AC 20.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : FromUtf8(utf8)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

struct Loaded {
    TempDir dir;
    RecordingOperator op;
    TextStore texts;
    // Must be declared after dir: members are initialised in the order of their declaration, and
    // this one is built from dir.Path().
    std::filesystem::path path;

    // With write set to false the path is set but no file is made, which gives the case of a
    // missing file.
    explicit Loaded(const std::string& bytes, bool write = true) : path(dir.Path() / "Language.txt") {
        if (write)
            WriteBytes(path, bytes);
        texts.Load(path, op);
    }
    std::string Get(Section s, int entry) const { return ToUtf8(texts.Get(s, entry)); }
    std::string Get(NamedText auto entry) const { return ToUtf8(texts.Get(entry)); }
};

// Tells whether loading appends other entries to this one. The entries that supply the appended
// parts are not meant; they keep their own text.
bool IsJoinTarget(Section s, int entry) {
    for (const LanguageJoin& join : kLanguageJoins) {
        if (join.section == s && join.target == entry)
            return true;
    }
    return false;
}

// Joining takes place after every file that is accepted, even one without entries. The built-in
// texts are already complete, so the parts are appended a second time: "Erstelle Tabellen", "der
// Protokolle" gains another "der Protokolle". A real file avoids this by giving the target entry
// its first line only.
TEST(LanguageFileTest, AllMarkersAndNoEntriesAppendTheContinuationsOnceMore) {
    Loaded l(Latin1(LanguageFileBuilder().Text()));
    EXPECT_TRUE(l.op.Messages().empty());
    EXPECT_EQ(
        l.Get(MainText::NoProtocolsFound),
        "Keine Protokolle gefunden !\n\nBitte Auswahl-Kriterien ändern.\nBitte Auswahl-Kriterien ändern.");
    EXPECT_EQ(l.Get(MainText::TimeGrid), "Zeitraster\n (Min)\n (Min)");
    EXPECT_EQ(l.Get(SqlText::CreateLocalFile),
              "Erstelle lokale\nDatenbank-Datei\nmit Tabellen\nDatenbank-Datei\nmit Tabellen");
    EXPECT_EQ(l.Get(SqlText::LocalCreateTables), "Erstelle Tabellen\nder Protokolle\nder Protokolle");
    const TextStore defaults;
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        for (int e = 0; e < defaults.EntryCount(section); ++e) {
            // These have grown by the join and were not left at their defaults.
            if (IsJoinTarget(section, e))
                continue;
            EXPECT_EQ(l.texts.Get(section, e), defaults.Get(section, e)) << s << ":" << e;
        }
    }
}

// The target in entry 67 receives entry 99 behind one line break, and entry 99 itself stays
// readable. For the set-up text, entries 27 to 31 are appended to entry 11 in ascending order,
// with an empty line between the second and the third part.
TEST(LanguageFileTest, SplitTextsAreJoinedAfterLoading) {
    Loaded l(Latin1(LanguageFileBuilder()
                        .Line(Section::TxtMain, "#67:Keine Protokolle gefunden !")
                        .Line(Section::TxtMain, "#99:Bitte Auswahl-Kriterien ändern.")
                        .Line(Section::TxtSQL, "#11:Setup")
                        .Line(Section::TxtSQL, "#27:a")
                        .Line(Section::TxtSQL, "#28:b")
                        .Line(Section::TxtSQL, "#29:c")
                        .Line(Section::TxtSQL, "#30:d")
                        .Line(Section::TxtSQL, "#31:e")
                        .Text()));
    EXPECT_EQ(l.Get(MainText::NoProtocolsFound),
              "Keine Protokolle gefunden !\nBitte Auswahl-Kriterien ändern.");
    EXPECT_EQ(l.Get(MainText::NoProtocolsFoundSecondLine), "Bitte Auswahl-Kriterien ändern.");
    EXPECT_EQ(l.Get(SqlText::Information), "Setup\na\nb\n\nc\nd\ne");
}

TEST(LanguageFileTest, LeadingBlanksOfATextStayTrailingOnesGo) {
    Loaded l(Latin1(LanguageFileBuilder().Line(Section::TxtTab, "#3:  Two blanks   \t ").Text()));
    EXPECT_EQ(l.Get(TabText::InstallationParameters), "  Two blanks");
}

struct EntryLineCase {
    const char* line;  // in section TxtTab
    // With -1 no index of the loop matches, so the whole section is compared with the defaults.
    int entry;         // entry that must hold text, -1: no entry changes
    const char* text;
};

class EntryLineTest : public ::testing::TestWithParam<EntryLineCase> {};

TEST_P(EntryLineTest, ReplacesOnlyWhatTheLineNames) {
    const auto& c = GetParam();
    Loaded l(Latin1(LanguageFileBuilder().Line(Section::TxtTab, c.line).Text()));
    const TextStore defaults;
    // Walks the whole section and not just the named entry, so a line that changes a neighbour is
    // noticed as well.
    for (int e = 0; e < defaults.EntryCount(Section::TxtTab); ++e) {
        if (e == c.entry) {
            EXPECT_EQ(l.Get(Section::TxtTab, e), c.text);
        } else {
            EXPECT_EQ(l.texts.Get(Section::TxtTab, e), defaults.Get(Section::TxtTab, e)) << e;
        }
    }
    EXPECT_TRUE(l.op.Messages().empty());
}

// The first character is skipped whatever it is: "x5:" and ":5:" name entry 5, while "5:Number
// first" loses its digit and has no number left. Blanks, a plus sign and a leading zero before the
// number are accepted, and a blank may stand before the colon. The text begins behind that colon,
// so "#05 :a:b" gives "a:b", and "#5:" sets the entry to the empty text.
INSTANTIATE_TEST_SUITE_P(
    Lines, EntryLineTest,
    ::testing::Values(EntryLineCase{"#5:Inputs", 5, "Inputs"}, EntryLineCase{"x5:Inputs", 5, "Inputs"},
                      EntryLineCase{"ä5:Inputs", 5, "Inputs"}, EntryLineCase{":5:Inputs", 5, "Inputs"},
                      EntryLineCase{"#  5:Inputs", 5, "Inputs"}, EntryLineCase{"#+5:Inputs", 5, "Inputs"},
                      EntryLineCase{"#05 :a:b", 5, "a:b"}, EntryLineCase{"#5:", 5, ""},
                      EntryLineCase{"#29:Last", 29, "Last"},
                      // Outside the table, without number or without ':' the line is skipped.
                      EntryLineCase{"#30:Beyond", -1, ""}, EntryLineCase{"#-1:Before", -1, ""},
                      EntryLineCase{"#99999999999999999999999:Huge", -1, ""},
                      EntryLineCase{"#:No number", -1, ""}, EntryLineCase{"#x5:Letters", -1, ""},
                      EntryLineCase{"#5x:Letters", -1, ""}, EntryLineCase{"#5 no colon", -1, ""},
                      EntryLineCase{"5:Number first", -1, ""}, EntryLineCase{"#", -1, ""},
                      EntryLineCase{"#-:sign only", -1, ""}));

TEST(LanguageFileTest, ABrokenLineLosesOnlyItself) {
    // "#7:" and 296 letters make exactly 299 characters, so the cut falls right before "#8:" and
    // the rest is a valid line of its own for entry 8.
    const std::string tooLong = "#7:" + std::string(296, 'a') + "#8:Rest of a long line";
    Loaded l(Latin1(LanguageFileBuilder()
                        .Line(Section::TxtTab, "#1:One")
                        .Line(Section::TxtTab, "#two:Two")
                        .Line(Section::TxtTab, "#3:Three")
                        .Line(Section::TxtTab, tooLong)
                        .Line(Section::TxtTab, "#4 Four")
                        .Line(Section::TxtTab, "#5:Five")
                        .Text()));
    EXPECT_EQ(l.Get(TabText::Protocols), "One");
    EXPECT_EQ(l.Get(TabText::RelayParameters), "Relais-Parameter");
    EXPECT_EQ(l.Get(TabText::InstallationParameters), "Three");
    EXPECT_EQ(l.Get(TabText::CalibrationParameters), "Abgleich-Parameter");
    EXPECT_EQ(l.Get(TabText::InputsAndOutputs), "Five");
    // A line longer than 299 characters is read as two lines.
    EXPECT_EQ(l.Get(TabText::SpareTab7), std::string(296, 'a'));
    EXPECT_EQ(l.Get(ModelSheetTab(2, TabText::Programs)), "Rest of a long line");
}

// The same number 0 goes to a different table under each marker. TxtTK4Par is also the beginning
// of TxtTK4ParSpan; only the dashes behind the names keep the two markers apart. The line in front
// of the first marker must not reach TxtTab, although its number would fit.
TEST(LanguageFileTest, MarkersDecideTheSectionAndLinesBeforeTheFirstAreIgnored) {
    Loaded l(Latin1(LanguageFileBuilder()
                        .Preamble("#0:Before every section\n")
                        .Line(Section::TxtProgHead_1, "#0:Step")
                        .Line(Section::TxtTK4Par, "#0:Type")
                        .Line(Section::TxtTK4ParSpan, "#0:0..7")
                        .Text()));
    EXPECT_EQ(l.Get(TabText::Programs), "Programme");
    EXPECT_EQ(l.Get(StepColumnText::Step), "Step");
    EXPECT_EQ(l.Get(Section::TxtTK4Par, 0), "Type");
    EXPECT_EQ(l.Get(Section::TxtTK4ParSpan, 0), "0..7");
}

// Turns inclusive ranges into one list of section numbers: {0, 1}, {3, 3} becomes 0, 1, 3. The
// ranges are kept in the given order, so they can describe swapped sections as well as missing
// ones.
std::vector<int> Sections(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> out;
    for (auto [first, last] : ranges) {
        for (int s = first; s <= last; ++s)
            out.push_back(s);
    }
    return out;
}

TEST(LanguageFileTest, TheLanguageLineBeforeTheFirstMarkerNamesTheLanguage) {
    EXPECT_EQ(TextStore().Language(), "de");
    Loaded named(Latin1(LanguageFileBuilder()
                            .Preamble("Language: en_GB\n")
                            .Line(Section::TxtTab, "Language: fr")
                            .Line(Section::TxtTab, "#0:Programs")
                            .Text()));
    EXPECT_EQ(named.texts.Language(), "en_GB");
    EXPECT_EQ(named.Get(TabText::Programs), "Programs");
    // Inside a section the line is no entry and names nothing.
    Loaded inside(Latin1(LanguageFileBuilder().Line(Section::TxtTab, "Language: fr").Text()));
    EXPECT_EQ(inside.texts.Language(), "de");
    // A file that is not taken leaves the texts German.
    Loaded incomplete(
        Latin1(LanguageFileBuilder().Preamble("Language: en\n").Order(Sections({{0, 27}})).Text()));
    EXPECT_EQ(incomplete.texts.Language(), "de");
}

// A text is taken only if its conversions match those of the default in kind, number and order.
// "%d" for "%s" in entry 10 is refused, as is the additional "%s" in entry 24 or in entry 0, whose
// default has no conversion. "% RH" and "100%%" contain none and pass where the default has none
// either; the double sign is stored as written.
TEST(LanguageFileTest, ATranslationWithOtherConversionsKeepsTheDefault) {
    Loaded l(Latin1(LanguageFileBuilder()
                        .Line(Section::TxtMain, "#8:Cannot create file %s !")
                        .Line(Section::TxtMain, "#10:Cannot open file %d !")
                        .Line(Section::TxtMain, "#13:Enter a number between %d and %s !")
                        .Line(Section::TxtMain, "#15:Enter a number between %.0f and %.3f !")
                        .Line(Section::TxtMain, "#24:No more than %d steps %s")
                        .Line(Section::TxtMain, "#43:% RH")
                        .Line(Section::TxtMain, "#0:Chamber %s")
                        .Line(Section::TxtMain, "#1:Core 100%%")
                        .Text()));
    EXPECT_EQ(l.Get(MainText::CannotCreateFile), "Cannot create file %s !");
    EXPECT_EQ(l.Get(MainText::CannotOpenFile), "Kann Datei %s nicht öffnen !");
    EXPECT_EQ(l.Get(MainText::NumberBetween), "Geben Sie eine Zahl zwischen %d und %d ein !");
    EXPECT_EQ(l.Get(MainText::DecimalBetween), "Enter a number between %.0f and %.3f !");
    EXPECT_EQ(l.Get(MainText::MostStepsReached), "Maximum von %d Programm-Schritten ist erreicht !");
    EXPECT_EQ(l.Get(MainText::PrintedRelativeHumidity), "% RH");
    EXPECT_EQ(l.Get(MainText::ChamberDisplay), "Kammer");
    EXPECT_EQ(l.Get(MainText::CoreDisplay), "Core 100%%");
}

// The first file is the reference for the other two. Three of its texts are checked directly,
// because three readings that are wrong in the same way would still agree with each other in the
// loop.
TEST(LanguageFileTest, Utf16AndLatin1FilesWithTheSameContentLoadTheSameTexts) {
    const std::string text = LanguageFileBuilder()
                                 .Line(Section::TxtTab, "#0:Programmes")
                                 .Line(Section::TxtMain, "#59:Öffnen äöüß ÿ")
                                 .Line(Section::TxtError, "#10:É R R E U R")
                                 .Line(Section::TxtDiag1, "#0:Anlæg%s%sParti%sDato%sTid%sProgram%sNavn")
                                 .Text();
    Loaded latin(Latin1(text));
    Loaded latinCrLf(Latin1(LanguageFileBuilder()
                                .Line(Section::TxtTab, "#0:Programmes")
                                .Line(Section::TxtMain, "#59:Öffnen äöüß ÿ")
                                .Line(Section::TxtError, "#10:É R R E U R")
                                .Line(Section::TxtDiag1, "#0:Anlæg%s%sParti%sDato%sTid%sProgram%sNavn")
                                .Text("\r\n")));
    Loaded wide(Utf16WithMark(text));
    EXPECT_EQ(latin.Get(MainText::OpenProtocol), "Öffnen äöüß ÿ");
    EXPECT_EQ(latin.Get(ErrorText::ErrorCaption), "É R R E U R");
    EXPECT_EQ(latin.Get(ProtocolTitleText::HeadTitles), "Anlæg%s%sParti%sDato%sTid%sProgram%sNavn");
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        for (int e = 0; e < latin.texts.EntryCount(section); ++e) {
            EXPECT_EQ(wide.texts.Get(section, e), latin.texts.Get(section, e)) << s << ":" << e;
            EXPECT_EQ(latinCrLf.texts.Get(section, e), latin.texts.Get(section, e)) << s << ":" << e;
        }
    }
}

// These characters lie above 0xFF, so they get through only if both bytes of each code unit are
// used.
TEST(LanguageFileTest, Utf16TextsBeyondLatin1AreKept) {
    Loaded l(Utf16WithMark(LanguageFileBuilder().Line(Section::TxtTab, "#0:Программы €").Text()));
    EXPECT_EQ(l.Get(TabText::Programs), "Программы €");
}

void ExpectOneWarning(const Loaded& l, const std::string& text) {
    const auto messages = l.op.Messages();
    // Ends this helper before messages[0] is touched when there is no message; the calling test
    // itself goes on.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "A T T E N T I O N");
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages[0].text, text);
}

void ExpectAllDefaults(const Loaded& l) {
    const TextStore defaults;
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        for (int e = 0; e < defaults.EntryCount(section); ++e) {
            // The fatal check stops at the first difference, so a file taken by mistake does not
            // report every entry.
            ASSERT_EQ(l.texts.Get(section, e), defaults.Get(section, e)) << s << ":" << e;
        }
    }
}

TEST(LanguageFileTest, AMissingFileIsReportedAndTheDefaultsStay) {
    Loaded l("", false);
    ExpectOneWarning(l, "File  ' " + l.path.string() + " '  \n\nnot found, " + kEnd);
    ExpectAllDefaults(l);
}

// Loaded cannot be used here, as it either writes a file or leaves the path empty, while this case
// needs a directory in place before Load runs. The wording also differs from that for a missing
// file: the file is called invalid and found.
TEST(LanguageFileTest, AnUnreadableFileIsReportedAndTheDefaultsStay) {
    TempDir dir;
    RecordingOperator op;
    TextStore texts;
    const auto path = dir.Path() / "Language.txt";
    std::filesystem::create_directory(path);  // exists, but cannot be read as a file
    texts.Load(path, op);
    const auto messages = op.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "A T T E N T I O N");
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages[0].text, "Invalid file  ' " + path.string() + " '  \n\nfound, " + kEnd);
}

struct MissingSectionCase {
    const char* name;
    // Sections to write, in file order; numbers not listed are the missing ones.
    std::vector<int> order;
    const char* reported;
};

class MissingSectionTest : public ::testing::TestWithParam<MissingSectionCase> {};

// The two entry lines stand in sections that most of the files do contain, yet neither text may
// survive: a file is taken as a whole or not at all.
TEST_P(MissingSectionTest, ReportsTheFirstMarkerNotFoundAndKeepsEveryDefault) {
    const auto& c = GetParam();
    Loaded l(Latin1(LanguageFileBuilder()
                        .Order(c.order)
                        .Line(Section::TxtTab, "#0:Programmes")
                        .Line(Section::TxtMain, "#67:Keine")
                        .Text()));
    ExpectOneWarning(l, std::string("Section    ' ") + c.reported + " '    is missing\n\nin file   ' " +
                            l.path.string() + " '\n\n " + kEnd);
    ExpectAllDefaults(l);
}

// Markers are looked for in ascending order, each behind the one before it, so a section out of
// place counts as missing. With the order 0, 1, 3, 2 the search for 2 passes over 3, and 3 is then
// no longer ahead: TxtMain is reported, not TxtSQL. In the same way 8 is found behind 9, and
// TxtTK4ParSpan is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Files, MissingSectionTest,
    ::testing::Values(MissingSectionCase{"LastSectionMissing", Sections({{0, 27}}), "TxtDiag1-------------"},
                      MissingSectionCase{"SqlAndMainSwapped", Sections({{0, 1}, {3, 3}, {2, 2}, {4, 28}}),
                                         "TxtMain--------------"},
                      MissingSectionCase{"FirstSectionMissing", Sections({{1, 28}}), "TxtTab---------------"},
                      MissingSectionCase{"NoMarkers", {-1}, "TxtTab---------------"},
                      MissingSectionCase{"SpanBeforeNames", Sections({{0, 7}, {9, 9}, {8, 8}, {10, 28}}),
                                         "TxtTK4ParSpan--------"}),
    [](const ::testing::TestParamInfo<MissingSectionCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kalvent
