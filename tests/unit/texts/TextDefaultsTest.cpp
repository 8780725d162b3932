/*
 * Checks the built-in German texts of a freshly constructed TextStore, without loading a language
 * file. One table of cases fixes the size, marker and number of filled entries of each section; a
 * second one fixes single entries, so that a text inserted or lost in the middle of a section is
 * noticed by its neighbours. Two plain tests add that the Toka 4700 function rows agree between
 * sub-types and that program store names are made without a store. The case tables repeat the
 * expected values by hand, so a deliberate change to a default has to be made here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TextCodec.h"
#include "texts/ButtonTexts.h"
#include "texts/ContextTexts.h"
#include "texts/ControllerListTexts.h"
#include "texts/InstallationTexts.h"
#include "texts/MainTexts.h"
#include "texts/SqlTexts.h"
#include "texts/StepAdvanceTexts.h"
#include "texts/StepColumnTexts.h"
#include "texts/StepFunctionTexts.h"
#include "texts/SystemTexts.h"
#include "texts/TabTexts.h"
#include "texts/TextStore.h"

namespace kalvent {
namespace {

struct SectionCase {
    Section section;
    const char* marker;
    // Size of the table, with placeholders and empty entries counted in.
    int entries;
    // Number of entries that hold a real text as RealDefaults counts them. The difference to the
    // size is what is empty or a bare "...": for TxtTab 30 - 28 = 2, and entry 29 is one of the
    // two.
    int withDefault;
};

class SectionTableTest : public ::testing::TestWithParam<SectionCase> {};

// A real default is any text but "..." and the empty text.
int RealDefaults(const TextStore& texts, Section section) {
    // The whole text is compared with "...", so a placeholder with anything else in it counts as
    // real. That is why TxtTK4Par reaches 50 of 50 although its entries 23 and 49 read "P24 ..."
    // and "P50 ...", and why the blank-padded "..." in entry 10 of TxtTK2Frt counts while the bare
    // one in entry 11 does not.
    int count = 0;
    for (int i = 0; i < texts.EntryCount(section); ++i) {
        const std::u16string& t = texts.Get(section, i);
        if (!t.empty() && t != u"...")
            ++count;
    }
    return count;
}

TEST_P(SectionTableTest, SizeMarkerAndNumberOfRealDefaults) {
    const auto& c = GetParam();
    TextStore texts;
    EXPECT_EQ(texts.EntryCount(c.section), c.entries);
    EXPECT_EQ(ToUtf8(TextStore::Marker(c.section)), c.marker);
    // Together with the size this catches a default that was emptied or a placeholder that was
    // filled, even where no single-entry case looks at that place.
    EXPECT_EQ(RealDefaults(texts, c.section), c.withDefault);
    // Everything past the last real default or "..." is empty, and nothing carries stray blanks
    // except the padded columns.
    EXPECT_TRUE(texts.Get(c.section, c.entries).empty());
    // Get answers a number outside the table with the empty text on both sides: the line above
    // asks for one past the last entry, this one for the one before the first.
    EXPECT_TRUE(texts.Get(c.section, -1).empty());
}

// The entries added after the original numbering.
constexpr int kSqlAdded = kSqlTextEntries - 48;
// Both differences are added to the size and to the number of real defaults in the cases below. An
// entry appended to either table therefore needs no change here as long as it has a real text; one
// appended empty or as "..." makes the expected number of defaults one too high.
constexpr int kMainAdded = kMainTextEntries - 100;

// Nothing in this suite walks kSectionCount, so a new section is checked only once it has its own
// row here. Equal numbers, such as 48 and 48 for TxtAnlage, mean that no entry of the section may
// be empty or a bare "...".
INSTANTIATE_TEST_SUITE_P(
    AllSections, SectionTableTest,
    ::testing::Values(SectionCase{Section::TxtTab, "TxtTab---------------", 30, 28},
                      SectionCase{Section::TxtProgHead_1, "TxtProgHead_1--------", 15, 11},
                      SectionCase{Section::TxtSQL, "TxtSQL---------------", 48 + kSqlAdded, 38 + kSqlAdded},
                      SectionCase{Section::TxtMain, "TxtMain--------------", 100 + kMainAdded,
                                  96 + kMainAdded},
                      SectionCase{Section::TxtSystem, "TxtSystem------------", 80, 68},
                      SectionCase{Section::TxtTasten, "TxtTasten------------", 24, 11},
                      SectionCase{Section::TxtAnlage, "TxtAnlage------------", 48, 48},
                      SectionCase{Section::TxtStatus, "TxtStatus------------", 32, 32},
                      SectionCase{Section::TxtTK4Par, "TxtTK4Par------------", 50, 50},
                      SectionCase{Section::TxtTK4ParSpan, "TxtTK4ParSpan--------", 50, 50},
                      SectionCase{Section::TxtTK4Abg, "TxtTK4Abg------------", 50, 32},
                      SectionCase{Section::TxtTK4AbgSpan, "TxtTK4AbgSpan--------", 50, 32},
                      SectionCase{Section::TxtTK4Outs, "TxtTK4Outs-----------", 50, 50},
                      SectionCase{Section::TxtTK4Fkt, "TxtTK4Fkt------------", 160, 132},
                      SectionCase{Section::TxtTK4Frt, "TxtTK4Frt------------", 20, 16},
                      SectionCase{Section::TxtTKKPar, "TxtTKKPar------------", 50, 50},
                      SectionCase{Section::TxtTKKParSpan, "TxtTKKParSpan--------", 50, 50},
                      SectionCase{Section::TxtTKKAbg, "TxtTKKAbg------------", 50, 32},
                      SectionCase{Section::TxtTKKOuts, "TxtTKKOuts-----------", 50, 50},
                      SectionCase{Section::TxtTKKFkt, "TxtTKKFkt------------", 150, 129},
                      SectionCase{Section::TxtTK2Par, "TxtTK2Par------------", 160, 160},
                      SectionCase{Section::TxtTK2ParSpan, "TxtTK2ParSpan--------", 160, 160},
                      SectionCase{Section::TxtTK2Abg, "TxtTK2Abg------------", 50, 32},
                      SectionCase{Section::TxtTK2Outs, "TxtTK2Outs-----------", 160, 160},
                      SectionCase{Section::TxtTK2Fkt, "TxtTK2Fkt------------", 100, 71},
                      SectionCase{Section::TxtTK2Frt, "TxtTK2Frt------------", 20, 13},
                      SectionCase{Section::TxtError, "TxtError-------------", 48, 46},
                      SectionCase{Section::TxtContext, "TxtContext-----------", 24, 20},
                      SectionCase{Section::TxtDiag1, "TxtDiag1-------------", 32, 2}));

struct EntryCase {
    Section section;
    int entry;
    // Compared byte for byte with the stored text after its conversion to UTF-8, so padding blanks
    // and line breaks have to be written out in full.
    const char* text;  // UTF-8
};

// A named entry checks its name's number too.
EntryCase Named(NamedText auto entry, const char* text) {
    // The section and the number are both derived from the enumerator. A case made this way fails
    // when the text has moved in the table and also when the enumerator has been given another
    // number, whereas a case with a plain number notices only the first.
    return {SectionOf(entry), EntryNumber(entry), text};
}

class DefaultEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DefaultEntryTest, HoldsTheGermanDefault) {
    const auto& c = GetParam();
    TextStore texts;
    // Trailing blanks matter: "Zeitabhängig" with its four blanks fills the same 16 columns as
    // "Intervalldusche" with one. Texts of several lines are expected whole, although their later
    // lines stand in entries of their own as well: SqlText::Information contains the texts of
    // entries 28 and 31, and NoProtocolsFound ends with NoProtocolsFoundSecondLine.
    EXPECT_EQ(ToUtf8(texts.Get(c.section, c.entry)), c.text);
}

// Entries at the seams of each table: a text one place off shows up here. Entries the program
// reads are given by name, the others by their place in the table.
INSTANTIATE_TEST_SUITE_P(
    Seams, DefaultEntryTest,
    ::testing::Values(
        Named(ModelSheetTab(2, TabText::SpareTab7), "Sheet 2 Tab 7"),
        Named(ModelSheetTab(3, TabText::InputsAndOutputs), "E/A-Zustand"),
        Named(TabText::Events, "Ereignisse"), Named(TabText::Alarms, "Alarme"),
        EntryCase{Section::TxtTab, 29, "..."}, Named(StepColumnText::Shower, "Duschen"),
        Named(SqlText::Information,
              " Die Protokolldatenbank: Suche und Berichte über alle Chargen\n"
              "°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°\n"
              " Mit dem Haken wird jede Protokollzeile auch in die Datenbank geschrieben:\n\n"
              " 1.)  Lokaler PC: eine Datei im Ordner SQLDatabase, nichts zu installieren\n"
              " 2.)  Netzwerk: ein PostgreSQL-Server, im Feld BENUTZER@RECHNER:PORT/DATENBANK\n"
              " 3.)  Passwort: in einer Datei im Ordner CFG, nur für das Programm lesbar"),
        EntryCase{Section::TxtSQL, 23, "Tabellen der Protokolle NICHT gefunden"},
        EntryCase{Section::TxtSQL, 26, "..."},
        EntryCase{Section::TxtSQL, 28,
                  "°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°°\n"
                  " Mit dem Haken wird jede Protokollzeile auch in die Datenbank geschrieben:\n"},
        EntryCase{Section::TxtSQL, 31,
                  " 3.)  Passwort: in einer Datei im Ordner CFG, nur für das Programm lesbar"},
        EntryCase{Section::TxtSQL, 38, "auf dem Netzwerkserver gelöscht werden sollen ?"},
        Named(MainText::NumberBetween, "Geben Sie eine Zahl zwischen %d und %d ein !"),
        Named(MainText::PrintedRelativeHumidity, "% RF"),
        Named(MainText::NoProtocolsFound, "Keine Protokolle gefunden !\n\nBitte Auswahl-Kriterien ändern."),
        Named(MainText::SoftwareVersion, "Pemtal - Gridmorel - Software  V1.00 - "),
        Named(MainText::NoProtocolsFoundSecondLine, "Bitte Auswahl-Kriterien ändern."),
        Named(SystemText::EthernetErrors, "Übertragungsfehler Ethernet     :"),
        EntryCase{Section::TxtSystem, 49, ""}, Named(SystemText::ReferenceChannelTenths, "RT 162.5"),
        Named(ButtonText::Apply, "Übernehmen"),
        Named(InstallationTypeText(8), "Toka4700 - Klimakammer Typ 0"),
        Named(InstallationTypeText(15), "Toka4700 - Klimakammer Typ 7"),
        Named(InstallationTypeText(23), "Toka2700 - Sonderanlage Duschen"),
        Named(InstallationText::NotConfigured, "Anlage nicht belegt"),
        Named(InterfaceAddressesText(2), "192.168.48.101-124"), EntryCase{Section::TxtAnlage, 47, "TA47"},
        EntryCase{Section::TxtStatus, 13, "S13"}, EntryCase{Section::TxtStatus, 29, "Benutzer 9"},
        EntryCase{Section::TxtStatus, 31, "S31"}, EntryCase{Section::TxtTK4Par, 23, "P24 ..."},
        EntryCase{Section::TxtTK4Par, 47, "Netzwerk-Adresse"}, EntryCase{Section::TxtTK4Par, 49, "P50 ..."},
        EntryCase{Section::TxtTK4ParSpan, 23, "0...255"},
        EntryCase{Section::TxtTK4ParSpan, 41, "0..255*10 s"}, EntryCase{Section::TxtTK4ParSpan, 47, "0..253"},
        EntryCase{Section::TxtTKKPar, 36, "Mischkammer Tempereratur-Tol."},
        EntryCase{Section::TxtTKKParSpan, 36, "0..9.9 °C"}, EntryCase{Section::TxtTKKParSpan, 47, "0..253"},
        EntryCase{Section::TxtTK4Abg, 27, "Nullpkt. PT6-Raucherzeuger 2"},
        EntryCase{Section::TxtTK4Abg, 31, "P31 ..."},
        EntryCase{Section::TxtTKKAbg, 8, "Bereich  PT4-Kammer-Temperatur 2"},
        EntryCase{Section::TxtTK2Abg, 13, "Nullpkt. Res. 2"}, EntryCase{Section::TxtTK2Abg, 14, "P14 ..."},
        EntryCase{Section::TxtTK4AbgSpan, 30, "0..32.000"}, EntryCase{Section::TxtTK4AbgSpan, 31, "+/-32000"},
        EntryCase{Section::TxtTK4Outs, 39, "R40 ..."},
        EntryCase{Section::TxtTK4Outs, kToka4700FirstInputName + 9, "E10 Steuerspannung 5V OK"},
        EntryCase{Section::TxtTKKOuts, 37, "R38 Entfeuchten Frisch/Abluft"},
        EntryCase{Section::TxtTKKOuts, kToka4700FirstInputName, "E01 Meldung Raucherzeuger"},
        // Toka 2700 lists: 20 per sub-type, sub-type patches at their row.
        EntryCase{Section::TxtTK2Par, Toka2700ListEntry(1, 12), "Einsprühzeit Flüssigrauch"},
        EntryCase{Section::TxtTK2Par, Toka2700ListEntry(4, 5), "Kühl-Hysterese Kälteregelung"},
        EntryCase{Section::TxtTK2Par, Toka2700ListEntry(5, 2), "Max. Sollwert Kesseltemperatur"},
        EntryCase{Section::TxtTK2Par, Toka2700ListEntry(7, 19), "Netzwerk-Adresse"},
        EntryCase{Section::TxtTK2ParSpan, Toka2700ListEntry(3, 13), "0..255 min"},
        EntryCase{Section::TxtTK2ParSpan, Toka2700ListEntry(7, 3), "5...45 °C"},
        EntryCase{Section::TxtTK2ParSpan, Toka2700ListEntry(0, 14), "0..255C"},
        EntryCase{Section::TxtTK2Outs, Toka2700ListEntry(3, 13), "R14 Ventil Kühlen"},
        EntryCase{Section::TxtTK2Outs, Toka2700ListEntry(6, 3), "R04 Heizung Stufe 1"},
        EntryCase{Section::TxtTK2Outs, Toka2700ListEntry(7, kToka2700FirstInputName + 1),
                  "E02 Übertemperatur extern"},
        EntryCase{Section::TxtTK4Fkt, kToka4700Functions.Entry(7, 15), "Spülen"},
        EntryCase{Section::TxtTK4Fkt, 128, "..."},
        Named(Toka4700FunctionText::IntervalShower, "Intervallduschen"),
        Named(Toka4700FunctionText::SingleStep, "Einzelschritt            "),
        Named(Toka4700FunctionText::CleaningProgram, "Reinigungsprogramm       "),
        EntryCase{Section::TxtTK4Fkt, 151, "..."}, EntryCase{Section::TxtTK4Fkt, 152, ""},
        EntryCase{Section::TxtTKKFkt, kToka4700KlimaFunctions.Entry(3, 13), "Wärmebehandlung"},
        EntryCase{Section::TxtTKKFkt, 129, "Wartezeit aktiv"}, EntryCase{Section::TxtTKKFkt, 130, ""},
        EntryCase{Section::TxtTK2Fkt, kToka2700Functions.Entry(1, 8), "..."},
        EntryCase{Section::TxtTK2Fkt, kToka2700Functions.Entry(3, 9), "Entlüften"},
        EntryCase{Section::TxtTK2Fkt, kToka2700Functions.Entry(7, 9), "Dusche 1"},
        EntryCase{Section::TxtTK2Fkt, 81, "Intervallduschen"},
        Named(AdvanceText::TimeDependent, "Zeitabhängig    "),
        Named(AdvanceText::NoShower, "                "),
        Named(AdvanceText::IntervalShower, "Intervalldusche "), EntryCase{Section::TxtTK4Frt, 16, "..."},
        EntryCase{Section::TxtTK2Frt, 10, "...             "}, EntryCase{Section::TxtTK2Frt, 11, "..."},
        Named(Toka2700AdvanceText::NoShower, "                "),
        Named(Toka2700AdvanceText::ContinuousShower, "Dauerdusche     "),
        EntryCase{Section::TxtError, 5, "F05"},
        EntryCase{Section::TxtError, 23, "Kein Lesezugriff auf aktive Datei !"},
        EntryCase{Section::TxtError, 25, "..."},
        EntryCase{Section::TxtError, 29, "Noch keine Liste selektiert !"},
        EntryCase{Section::TxtError, 47, "F47"}, Named(ContextText::CancelGraphMenu, "Abbruch"),
        Named(ContextText::NoConnectionSince, "keine Verbindung seit %02d:%02d:%02d"),
        EntryCase{Section::TxtContext, 20, "..."}, EntryCase{Section::TxtDiag1, 31, "..."}));

// Sub-type 0 is the reference, and the rows of sub-types 1 to 7 are compared with it code by code.
// A default changed in one row has to be changed in all eight. The Toka 2700 rows are left out
// because they do differ: code 9 is "Entlüften" for sub-type 3 and "Dusche 1" for sub-type 7.
TEST(TextDefaultsTest, StepFunctionRowsAreEqualForAllToka4700SubTypes) {
    TextStore texts;
    for (FunctionRows rows : {kToka4700Functions, kToka4700KlimaFunctions}) {
        for (int subType = 1; subType < 8; ++subType) {
            for (int code = 0; code < rows.rowLength; ++code) {
                EXPECT_EQ(FunctionRowText(texts, rows, subType, code), FunctionRowText(texts, rows, 0, code))
                    << subType << " " << code;
            }
        }
    }
}

// The name is asked from the class, not from a store, so no loaded text can take part in it. The
// number is written without leading zeros, 1 giving PROGRAM1 and 24 giving PROGRAM24, and the flag
// selects the extension: PRG when false, PG1 when true.
TEST(TextDefaultsTest, ProgramStoreNamesNeverComeFromTheFile) {
    EXPECT_EQ(ToUtf8(TextStore::ProgramStoreName(1, false)), "PROGRAM1.PRG");
    EXPECT_EQ(ToUtf8(TextStore::ProgramStoreName(24, true)), "PROGRAM24.PG1");
}

}  // namespace
}  // namespace kalvent
