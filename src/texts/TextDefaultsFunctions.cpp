// German defaults of the step-function sections (entry = row length x sub-type + function code)
// and of the step advance texts.
#include <array>

#include "texts/TextDefaults.h"

namespace kalvent::text_defaults {

namespace {

// Gives all eight sub-types the same 16 names, then adds the section's own texts. For sub-type 2
// and code 12, entry 16 * 2 + 12 = 44 holds "Duschen".
void FillTk4Fkt(TextStore::Table& t) {
    for (int subType = 0; subType < 8; ++subType) {
        Put(t, 16 * subType,
            {u"Ruhe-Schritt", u"Trocknen schnell", u"Trocknen langsam", u"Heissrauch", u"Intensivrauch",
             u"Reifen", u"Schwitzen", u"Kaltrauch", u"Kochen", u"Garen", u"Braten", u"Flüssigrauch",
             u"Duschen", u"Kühlen", u"Reinigen", u"Spülen"});
    }
    // The rows end at 127, so these three texts take 128 to 130 and the last one lands on
    // Toka4700FunctionText::IntervalShower.
    Put(t, 128, {kNoText, u"Wartezeit aktiv", u"Intervallduschen"});
    Fill(t, 131, 139, kNoText);
    // Protocol lines print these in a fixed-width column.
    t[140] = PadRight(u"Einzelschritt", 25);
    // "Reinigungsprogramm" has 18 characters and gets 7 blanks; the 13 of "Einzelschritt" get 12.
    t[141] = PadRight(u"Reinigungsprogramm", 25);
    Fill(t, 142, 151, kNoText);
}

// The layout is that of FillTk4Fkt, but the codes mean other functions: code 5 is "Reifen" there
// and "Kaltrauch Intervall" here, so a code must be looked up in its own model's section.
void FillTkkFkt(TextStore::Table& t) {
    for (int subType = 0; subType < 8; ++subType) {
        Put(t, 16 * subType,
            {u"Ruhe-Schritt", u"Trocknen schnell", u"Trocknen mittel", u"Trocknen langsam",
             u"Kaltrauch offen", u"Kaltrauch Intervall", u"Warmrauch", u"Schwitzen", u"Reifen", u"Vorreifen",
             u"Nachreifen", u"Nachreifen Ruhe", u"Lagern/Kühlen", u"Wärmebehandlung", u"Reinigen",
             u"Spülen"});
    }
    // Nothing here writes from 130 on, so those entries stay empty strings rather than kNoText.
    Put(t, 128, {kNoText, u"Wartezeit aktiv"});
}

// Here the names depend on the sub-type, and a row has 10 entries, not 16. Code 7 of sub-type 1 is
// entry 10 * 1 + 7 = 17, "Flüssigrauch", while code 7 of sub-type 0 is "Schwitzen".
void FillTk2Fkt(TextStore::Table& t) {
    using Row = std::array<std::u16string_view, 10>;
    static constexpr Row kSmoke = {u"Ruhe-Schritt", u"Trocknen schnell", u"Trocknen langsam", u"Heissrauch",
                                   u"Kaltrauch",    u"Kochen",           u"Braten",           u"Schwitzen",
                                   u"Duschen",      u"Reinigen"};
    // Rows with fewer functions are filled up by hand: std::array accepts a shorter list and would
    // leave the remaining names empty without a compile error.
    static constexpr Row kRows[8] = {
        kSmoke,
        {u"Ruhe-Schritt", u"Trocknen schnell", u"Trocknen langsam", u"Kochen", u"Braten", u"Schwitzen",
         u"Duschen", u"Flüssigrauch", kNoText, u"Reinigen"},
        kSmoke,
        {u"Ruhe-Schritt", u"Kochen 1", u"Kochen 2", u"Braten 1", u"Braten 2", u"Garen 1", u"Garen 2",
         u"Duschen", u"Kühlen", u"Entlüften"},
        {u"Ruhe-Schritt", u"Duschen", u"Duschen - Kühlung", u"Kühlen 1", u"Kühlen 2", u"Kühlen 3 - IV-Dusche",
         kNoText, kNoText, kNoText, kNoText},
        {u"Ruhe-Schritt", u"Kochen 1", u"Kochen 2", u"Kochen 3", kNoText, kNoText, kNoText, kNoText, kNoText,
         kNoText},
        {u"Ruhe-Schritt", u"Trocknen schnell", u"Trocknen langsam", u"Heissrauch", u"Kaltrauch", u"Kochen",
         u"Braten", u"Flüssigrauch", u"Duschen", u"Reinigen"},
        {u"Ruhe-Schritt", u"Dusche 1", u"Dusche 2", u"Dusche 3", u"Dusche 4", u"Dusche 5", u"Dusche 1",
         u"Dusche 1", u"Dusche 1", u"Dusche 1"},
    };
    for (int subType = 0; subType < 8; ++subType)
        Put(t, 10 * subType, kRows[subType]);
    // The waiting text comes directly after the rows, at 80; in the two sections with rows of 16
    // an unused entry precedes it, so it sits at 129.
    Put(t, 80, {u"Wartezeit aktiv", u"Intervallduschen"});
    Fill(t, 82, 99, kNoText);
}

// Step advance texts are printed in a 16-character column; the padding is part of the text.
constexpr std::size_t kAdvanceWidth = 16;

// Entry 13 has no text but still becomes 16 blanks, so a test for an empty string does not match
// it. "+Kerntemperatur" has 15 characters and gets one blank.
void FillTk4Frt(TextStore::Table& t) {
    const std::u16string_view texts[16] = {u"Zeitabhängig",
                                           u"+Kerntemperatur",
                                           u"-Kerntemperatur",
                                           u"+Kammertemper.",
                                           u"-Kammertemper.",
                                           u"+Feuchte/Zeit",
                                           u"-Feuchte/Zeit",
                                           u"Ohne",
                                           u"Regelung",
                                           u"Intervall",
                                           u"Ohne",
                                           u"Delta-T",
                                           u"F-Wert",
                                           u"",
                                           u"Dauerdusche",
                                           u"Intervalldusche"};
    for (int i = 0; i < 16; ++i)
        t[static_cast<std::size_t>(i)] = PadRight(texts[i], kAdvanceWidth);
    Fill(t, 16, 19, kNoText);
}

// The codes part from those of FillTk4Frt after 4: "Delta-T" is 8 here and 11 there, "F-Wert" 9
// and 12.
void FillTk2Frt(TextStore::Table& t) {
    const std::u16string_view texts[11] = {u"Zeitabhängig",
                                           u"+Kerntemperatur",
                                           u"-Kerntemperatur",
                                           u"+Kammertemper.",
                                           u"-Kammertemper.",
                                           u"Ohne",
                                           u"Intervall",
                                           u"Ohne",
                                           u"Delta-T",
                                           u"F-Wert",
                                           kNoText};
    for (int i = 0; i < 11; ++i)
        t[static_cast<std::size_t>(i)] = PadRight(texts[i], kAdvanceWidth);
    Fill(t, 11, 12, kNoText);
    t[13] = PadRight(u"", kAdvanceWidth);
    t[14] = PadRight(u"Dauerdusche", kAdvanceWidth);
    Fill(t, 15, 19, kNoText);
}

}  // namespace

// Each call writes a different table, so their order is free, but the tables must already have
// their sizes.
void FillFunctionTexts(TextStore::Tables& tables) {
    FillTk4Fkt(TableOf(tables, Section::TxtTK4Fkt));
    FillTk4Frt(TableOf(tables, Section::TxtTK4Frt));
    FillTkkFkt(TableOf(tables, Section::TxtTKKFkt));
    FillTk2Fkt(TableOf(tables, Section::TxtTK2Fkt));
    FillTk2Frt(TableOf(tables, Section::TxtTK2Frt));
}

}  // namespace kalvent::text_defaults
