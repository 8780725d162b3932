/*
 * Each builder returns a StepTexts of its own, filled from UTF-8 literals converted with U16. A
 * text's index in its list is its slot in the table, so order, repeats and empty entries matter.
 * Function names are stored at their own length, while options go through FillOptions and Pad16
 * and come out at least 16 characters long. GermanKlima starts from German4700 and replaces the
 * function names only, so a changed option there changes both.
 */
#pragma once

#include <string>
#include <vector>

#include "core/TextCodec.h"
#include "programs/StepTexts.h"

namespace kalvent::test {

// The German default texts of the step rows, independent of the text store's state.
inline std::u16string Pad16(const char* utf8) {
    std::u16string s = U16(utf8);
    // The length is counted after the conversion, so "ä" is one unit and not two bytes. "Ohne"
    // gets 12 blanks; a text longer than 16 is kept whole.
    s.resize(std::max<std::size_t>(s.size(), 16), u' ');
    return s;
}

inline void FillOptions(StepTexts& t, const std::vector<const char*>& options) {
    // Slots past the end of the list keep what they held; the list must not be longer than
    // t.options.
    for (std::size_t k = 0; k < options.size(); ++k)
        t.options[k] = Pad16(options[k]);
}

inline StepTexts German4700() {
    StepTexts t;
    const char* f[16] = {
        "Ruhe-Schritt", "Trocknen schnell", "Trocknen langsam", "Heissrauch", "Intensivrauch", "Reifen",
        "Schwitzen",    "Kaltrauch",        "Kochen",           "Garen",      "Braten",        "Flüssigrauch",
        "Duschen",      "Kühlen",           "Reinigen",         "Spülen"};
    for (int k = 0; k < 16; ++k)
        t.functions[static_cast<std::size_t>(k)] = U16(f[k]);
    FillOptions(t, {"Zeitabhängig", "+Kerntemperatur", "-Kerntemperatur", "+Kammertemper.", "-Kammertemper.",
                    "+Feuchte/Zeit", "-Feuchte/Zeit", "Ohne", "Regelung", "Intervall", "Ohne", "Delta-T",
                    "F-Wert", "", "Dauerdusche", "Intervalldusche"});
    return t;
}

inline StepTexts GermanKlima() {
    StepTexts t = German4700();
    const char* f[16] = {"Ruhe-Schritt",    "Trocknen schnell",    "Trocknen mittel", "Trocknen langsam",
                         "Kaltrauch offen", "Kaltrauch Intervall", "Warmrauch",       "Schwitzen",
                         "Reifen",          "Vorreifen",           "Nachreifen",      "Nachreifen Ruhe",
                         "Lagern/Kühlen",   "Wärmebehandlung",     "Reinigen",        "Spülen"};
    for (int k = 0; k < 16; ++k)
        t.functions[static_cast<std::size_t>(k)] = U16(f[k]);
    return t;
}

// Groups 0 and 1 of the Toka 2700.
inline StepTexts German2700(int group) {
    StepTexts t;
    t.functionCount = 10;
    const char* g0[10] = {"Ruhe-Schritt", "Trocknen schnell", "Trocknen langsam", "Heissrauch", "Kaltrauch",
                          "Kochen",       "Braten",           "Schwitzen",        "Duschen",    "Reinigen"};
    const char* g1[10] = {"Ruhe-Schritt", "Trocknen schnell", "Trocknen langsam", "Kochen", "Braten",
                          "Schwitzen",    "Duschen",          "Flüssigrauch",     "...",    "Reinigen"};
    // Any group other than 1 gets the names of group 0.
    for (int k = 0; k < 10; ++k)
        t.functions[static_cast<std::size_t>(k)] = U16(group == 1 ? g1[k] : g0[k]);
    // The three "..." entries keep the empty text at index 13 and "Dauerdusche" at 14, the slots
    // they have in German4700.
    FillOptions(
        t, {"Zeitabhängig", "+Kerntemperatur", "-Kerntemperatur", "+Kammertemper.", "-Kammertemper.", "Ohne",
            "Intervall", "Ohne", "Delta-T", "F-Wert", "...", "...", "...", "", "Dauerdusche"});
    return t;
}

}  // namespace kalvent::test
