// German defaults of the parameter sections: installation parameter names and ranges, calibration
// parameter names and ranges, relay and input names of the three controller models. Entry i of a
// list belongs to row i of the parameter set.
#include <array>
#include <string>

#include "texts/TextDefaults.h"

namespace kalvent::text_defaults {

namespace {

// "P<nn> ..." names the rows a model does not use and the checksum rows.
std::u16string UnusedRow(int number) {
    // Expects a row number that is not negative. Numbers below 10 get a leading zero, so 9 gives
    // "P09 ..." and 49 gives "P49 ...", which matches the placeholders written out by hand in the
    // lists below.
    std::u16string text = u"P";
    if (number < 10)
        text += u'0';
    // std::to_string yields plain ASCII digits, so widening each char to char16_t gives the right
    // UTF-16 character without a codec.
    for (char c : std::to_string(number))
        text += static_cast<char16_t>(c);
    return text + u" ...";
}

// Rows are numbered from 1 in the texts but stored from 0: "P24 ..." is the 24th name and sits at
// index 23. Names and ranges are parallel lists of 50 entries, so a row that is inserted, dropped
// or moved in one must change the same way in the other, or parameters get the range of a
// neighbour. Unused rows keep a placeholder for the same reason: leaving out "P33 ..." would shift
// each later name by one.
void FillTk4Par(TextStore::Table& names, TextStore::Table& spans) {
    Put(names, 0,
        {u"Anlagen-Typ",
         u"Options-Byte 1",
         u"Options-Byte 2",
         u"Passwort Ziffer 3+4",
         u"Passwort Ziffer 1+2",
         u"Signal ENDE GLOCKE",
         u"Max. Sollwert Kammertemperatur",
         u"Max. Kühltemperatur",
         u"Warnung Uebertemperatur",
         u"Kühltoleranz Kammertemperatur",
         u"Min. Einzeit Heizung",
         u"Min. Auszeit Heizung",
         u"Temperatur-Ueberwachung",
         u"Max. Rauch-Arbeitszeit",
         u"Sprühen ein - Frischdampf",
         u"Sprühen aus - Frischdampf",
         u"Min. Einzeit Kochen-ND",
         u"Min. Auszeit Kochen-ND",
         u"Sprühen ein Feuchteintervall",
         u"Raucherzeuger Vorförderung",
         u"Sprühen ein Feuchteregelung",
         u"Sprühen aus Feuchteregelung",
         u"Toleranz Kühlen Feuchteregelung",
         u"P24 ...",
         u"Raucherzeuger Voreinschaltung",
         u"Raucherzeuger Nachlauf",
         u"Kaltrauch  Zeitintervall",
         u"Kaltrauch  Förderdauer",
         u"Kaltrauch  Förderpause",
         u"Heissrauch Förderdauer",
         u"Heissrauch Förderpause",
         u"Katalysator Vorheizdauer",
         u"P33 ...",
         u"P34 ...",
         u"P35 ...",
         u"Duschventil Intervall auf",
         u"Duschventil Intervall zu",
         u"Verzögerung Rauchfunktionen",
         u"Vorentlüftung nach Rauch",
         u"P40 ...",
         u"P41 ...",
         u"Intervall Umluft R01",
         u"Intervall Umluft R02",
         u"Grenztemperatur 1 Raucherzeuger",
         u"Grenztemperatur 2 Raucherzeuger",
         u"Vorheiztemperatur Zuluft",
         u"Sprachauswahl",
         u"Netzwerk-Adresse",
         UnusedRow(49),
         UnusedRow(50)});
    // The partner of the names above, index by index: entry 6, "0..250 °C", belongs to "Max.
    // Sollwert Kammertemperatur" and entry 47, "0..253", to "Netzwerk-Adresse". The ranges are
    // plain texts here, so changing one changes the wording and no numeric limit in this function.
    Put(spans, 0,
        {u"0....7", u"0...77", u"0...77", u"0...99", u"0...99", u"0...99 min", u"0..250 °C", u"5...45 °C",
         u"1...30 °C", u"0...10 °C", u"5...99 s", u"5...99 s", u"0..9.9 °C", u"5...45 min", u"0...99 s",
         u"0...99 s", u"5...99 s", u"5...99 s", u"0...99 s", u"0...99 s", u"0...99 s", u"0...99 s",
         u"0...10 %", u"0...255", u"0...20 min", u"0...10 min", u"0...45 min", u"5...99 s", u"0...99 s",
         u"5...99 s", u"0...99 s", u"0...99 min", u"0..255", u"0..255", u"0..255", u"0...99 s", u"0...99 s",
         u"0...10 min", u"0...20 min", u"0..255", u"0..255", u"0..255*10 s", u"0..255*10 s", u"0..200 °C",
         u"0..200 °C", u"0...50 °C", u"00.177", u"0..253",
         // The checksum pair is never shown; its range text is the byte range.
         u"0..255", u"0..255"});
}

// Has the same 50-row layout as FillTk4Par, and rows 1 to 13 and 47 to 50 carry the same names.
// Between them a row number can mean something else: row 14 is the maximum smoke working time
// there but the heating switch-on point here, where the smoke time has moved to row 32. Text must
// therefore not be copied between the two lists by row number alone.
void FillTkkPar(TextStore::Table& names, TextStore::Table& spans) {
    Put(names, 0,
        {u"Anlagen-Typ",
         u"Options-Byte 1",
         u"Options-Byte 2",
         u"Passwort Ziffer 3+4",
         u"Passwort Ziffer 1+2",
         u"Signal ENDE GLOCKE",
         u"Max. Sollwert Kammertemperatur",
         u"Max. Kühltemperatur",
         u"Warnung Uebertemperatur",
         u"Kühltoleranz Kammertemperatur",
         u"Min. Einzeit Heizung",
         u"Min. Auszeit Heizung",
         u"Temperatur-Ueberwachung",
         u"Einschaltpkt Heizung 0.1°C",
         u"Ausschaltpkt Heizung 0.1°C",
         u"Temperatur-Tol.  F12 0.1°C",
         u"Feuchte-Toleranz F12 %",
         u"Verzögerungszeit F12",
         u"Sprühen ein Feuchteintervall",
         u"Tol. Kühlen Feuchteregelung",
         u"Sprühen ein Feuchteregelung",
         u"Sprühen aus Feuchteregelung",
         u"Raucherzeuger Vorförderung",
         u"Verzögerung Rauchfunktionen",
         u"Raucherzeuger Voreinschaltung",
         u"Raucherzeuger Nachlauf",
         u"Kaltrauch  Zeitintervall",
         u"Kaltrauch  Förderdauer",
         u"Kaltrauch  Förderpause",
         u"Warmrauch Förderdauer",
         u"Warmrauch Förderpause",
         u"Max. Rauch-Arbeitszeit",
         u"Voreinschalt. Katalysator",
         u"Meldetoleranz Überfeuchte %",
         u"Verzögerung Überfeuchte",
         u"Mischkammer Feuchte-Toleranz",
         u"Mischkammer Tempereratur-Tol.",
         u"P38 ...",
         u"Reinigungszeit Segment",
         u"Spülzeit Wasser",
         u"Spülzeit Luft",
         u"Intervall Wendeklappe Mischkammer",
         u"Intervall Wendeklappe Rücksaugen",
         u"Intervall Wendeklappe links",
         u"Intervall Wendeklappe rechts",
         u"Grenztemperatur 2 Raucherzeuger",
         u"Sprachauswahl",
         u"Netzwerk-Adresse",
         UnusedRow(49),
         UnusedRow(50)});
    // Even a parameter that both models share can have its own range: the smoke working time is
    // "5..200 min" at index 31 here and "5...45 min" at index 13 in FillTk4Par. The count must
    // stay at 50 to match the names.
    Put(spans, 0,
        {u"0....7", u"0...77", u"0...77", u"0...99", u"0...99", u"0...99 min", u"0..250 °C", u"5...45 °C",
         u"1...30 °C", u"0...10 °C", u"5...99 s", u"5...99 s", u"0..9.9 °C", u"0..9.9 °C", u"0..9.9 °C",
         u"0..9.9 °C", u"0...10 %", u"0..255", u"0...99 s", u"0...10 %", u"0...99 s", u"0...99 s",
         u"0...99 s", u"0...10 min", u"0...20 min", u"0...10 min", u"0...45 min", u"5...99 s", u"0...99 s",
         u"5...99 s", u"0...99 s", u"5..200 min", u"0...99 min", u"0...10 %", u"0..255 min", u"0...10 %",
         u"0..9.9 °C", u"0..255", u"0..255", u"0..255", u"0..255", u"0..255", u"0..255", u"0..255", u"0..255",
         u"0..200 °C", u"00.177", u"0..253",
         // The checksum pair is never shown; its range text is the byte range.
         u"0..255", u"0..255"});
}

// The Toka 2700 lists hold 20 rows per sub-type; rows that differ from sub-type 0 are patched.
struct Tk2Row {
    int nr;  // 1-based row number as shown on the page
    // Both views point at string literals, which live as long as the program; the tables receive
    // owned copies when a row is applied.
    std::u16string_view name;
    std::u16string_view span;
};

// Works in two passes: the 20 base rows are first copied into each of the eight sub-type blocks,
// then the patches overwrite the rows that differ. A change to a base row therefore reaches each
// sub-type whose patch does not list that row. Row r of sub-type s, with r counted from 1, is
// stored at index 20 * s + r - 1 in both tables.
void FillTk2Par(TextStore::Table& names, TextStore::Table& spans) {
    static constexpr std::u16string_view kNames[20] = {u"Anlagen-Typ",
                                                       u"Signal ENDE GLOCKE",
                                                       u"Max. Sollwert Kammertemperatur",
                                                       u"Max. Kühltemperatur",
                                                       u"Warnung Übertemperatur",
                                                       u"Kühltoleranz Kammertemperatur",
                                                       u"Min. Einzeit Heizung",
                                                       u"Min. Auszeit Heizung",
                                                       u"Einsprühdauer Intervall-Feuchte",
                                                       u"Einschaltdauer Heizstab",
                                                       u"Einsprühzeit Reinigungsmittel",
                                                       u"Einsprühpause Frischdampf",
                                                       u"P13 ...",
                                                       u"P14 ...",
                                                       u"P15 ...",
                                                       u"P16 ...",
                                                       u"Options-Byte 1",
                                                       u"Options-Byte 2",
                                                       u"Sprachauswahl",
                                                       u"Netzwerk-Adresse"};
    // Entry i is the range of kNames[i]. Rows 15 and 16 read "0..255C" here, and each patch below
    // replaces both of them, so this form remains for sub-type 0 alone.
    static constexpr std::u16string_view kSpans[20] = {
        u"0....7",   u"0...99 min", u"0..210 °C",  u"5...45 °C", u"5...30 °C", u"0...10 °C", u"5...99 s",
        u"5...99 s", u"0...99 s",   u"0...30 min", u"0...99 s",  u"0..255 s",  u"0..255",    u"0..255",
        u"0..255C",  u"0..255C",    u"00..77",     u"00..77",    u"0..177",    u"0..253"};
    // The elements are assigned by plain indexing, which neither grows a vector nor checks bounds.
    // Both tables must already hold at least 8 * 20 = 160 entries; the last write goes to 20 * 7 +
    // 19 = 159.
    for (int subType = 0; subType < 8; ++subType) {
        for (int row = 0; row < 20; ++row) {
            names[static_cast<std::size_t>(20 * subType + row)] = std::u16string(kNames[row]);
            spans[static_cast<std::size_t>(20 * subType + row)] = std::u16string(kSpans[row]);
        }
    }
    // Must run after the base fill, which would otherwise overwrite the patched rows. A patch
    // replaces name and range together, so a row that changes just one of them still has to repeat
    // the other. The calls for different sub-types touch separate blocks, so their order does not
    // matter.
    auto patch = [&](int subType, std::initializer_list<Tk2Row> rows) {
        for (const Tk2Row& r : rows) {
            // Row 10 of sub-type 3 gives 20 * 3 + 10 - 1 = 69. The row number must lie in 1..20:
            // 21 would land on the first row of the next sub-type, or past the 160 entries for
            // sub-type 7, and nothing here checks it.
            const auto index = static_cast<std::size_t>(20 * subType + r.nr - 1);
            names[index] = std::u16string(r.name);
            spans[index] = std::u16string(r.span);
        }
    };
    // Sub-type 1 has a liquid smoke valve at relay R05 where sub-type 0 has the heating rod (see
    // kRelays in FillTk2Outs). Accordingly the heating rod time in row 10 becomes a placeholder
    // and rows 13 to 15 take the liquid smoke times. Row 16 keeps its base name and is listed for
    // its range, which changes from "0..255C" to "0..255".
    patch(1, {{10, u"P10 ...", u"0..255"},
              {13, u"Einsprühzeit Flüssigrauch", u"0..255 s"},
              {14, u"Nachlaufzeit Luftdüse", u"0..255 s"},
              {15, u"Umwälzzeit Flüssigrauch", u"0..255 s"},
              {16, u"P16 ...", u"0..255"}});
    // The names equal the base names; the two ranges are what changes. The heating rod time in row
    // 10 stays, in line with relay R05 of this sub-type.
    patch(2, {{15, u"P15 ...", u"0..255"}, {16, u"P16 ...", u"0..255"}});
    // Rows 13 and 14 serve the motor whose directions are relays R11 and R12 of this sub-type.
    // Their units differ: the pause is given in seconds, the running time in minutes.
    patch(3, {{10, u"Intervall Umluftklappen", u"0...20 min"},
              {11, u"P11 ...", u"0..255"},
              {13, u"Pausendauer Drehrichtung", u"0..255 s"},
              {14, u"Laufzeit Drehrichtung", u"0..255 min"},
              {15, u"P15 ...", u"0..255"},
              {16, u"P16 ...", u"0..255"}});
    // Rows 9 and 10 are reused for showering during cooling. Both ranges are in minutes, whereas
    // the base range of row 9 is in seconds, so name and range have to change together.
    patch(4, {{6, u"Kühl-Hysterese Kälteregelung", u"0...10 °C"},
              {9, u"Duschen aus bei Kühlen 3", u"0...50 min"},
              {10, u"Duschen ein bei Kühlen 3", u"0...50 min"},
              {11, u"P11 ...", u"0..255"},
              {15, u"P15 ...", u"0..255"},
              {16, u"P16 ...", u"0..255"}});
    // The relay list of this sub-type names three heating stages but no fan, shower or cooling
    // valve. The cooling, spraying and heating rod rows become placeholders, while the minimum
    // heating times in rows 7 and 8 stay as in the base list. Row 3 keeps its range and gets a new
    // name, from chamber to kettle temperature.
    patch(5, {{3, u"Max. Sollwert Kesseltemperatur", u"0..210 °C"},
              {4, u"P04 ...", u"0..255"},
              {6, u"P06 ...", u"0..255"},
              {9, u"P09 ...", u"0..255"},
              {10, u"P10 ...", u"0..255"},
              {11, u"P11 ...", u"0..255"},
              {15, u"P15 ...", u"0..255"},
              {16, u"P16 ...", u"0..255"}});
    // Takes the liquid smoke names of sub-type 1, with ranges that carry no unit. Row 10 is not
    // patched, because this sub-type has both the heating rod (R05) and the liquid smoke valve
    // (R10).
    patch(6, {{13, u"Einsprühzeit Flüssigrauch", u"0..255"},
              {14, u"Nachlaufzeit Luftdüse", u"0..255"},
              {15, u"Umwälzzeit Flüssigrauch", u"0..255"},
              {16, u"P16 ...", u"0..255"}});
    // Turns rows 3, 4 and 6 to 12 into placeholders by name. Since each row must supply a range
    // too, rows 3, 4, 6 to 10 and 12 repeat their base range. Left with a base meaning are rows 1,
    // 2, 5 and 17 to 20; rows 13 and 14 are placeholders already.
    patch(7, {{3, u"P03 ...", u"0..210 °C"},
              {4, u"P04 ...", u"5...45 °C"},
              {6, u"P06 ...", u"0...10 °C"},
              {7, u"P07 ...", u"5...99 s"},
              {8, u"P08 ...", u"5...99 s"},
              {9, u"P09 ...", u"0...99 s"},
              {10, u"P10 ...", u"0...30 min"},
              {11, u"P11 ...", u"5...99 s"},
              {12, u"P12 ...", u"0..255 s"},
              {15, u"P15 ...", u"0..255"},
              {16, u"P16 ...", u"0..255"}});
}

// Takes the whole set of tables because it writes four sections: one name list for each of the
// three models and one range list. Unlike the installation parameters, calibration words are
// numbered from 0, so "P28 ..." stands at index 28 and not at 27.
void FillCalibration(TextStore::Tables& tables) {
    // Words come in pairs, an even index followed by its odd partner. Words 0 to 15 hold range and
    // offset for eight channels, words 16 to 27 adjustment and zero point for the six PT sensors,
    // and 28 to 31 are unused. The prefixes are padded to nine characters, so that the sensor
    // names start in the same column.
    Put(TableOf(tables, Section::TxtTK4Abg), 0,
        {u"Bereich  PT1-Kammer-Temperatur",
         u"Offset   PT1-Kammer-Temperatur",
         u"Bereich  PT2-Feucht-Temperatur",
         u"Offset   PT2-Feucht-Temperatur",
         u"Bereich  PT3-Kern-Temperatur",
         u"Offset   PT3-Kern-Temperatur",
         u"Bereich  RT1 (162.50 Grad)",
         u"Offset   RT1 (162.50 Grad)",
         u"Bereich  PT4-Temperatur",
         u"Offset   PT4-Temperatur",
         u"Bereich  PT5-Raucherzeuger 1",
         u"Offset   PT5-Raucherzeuger 1",
         u"Bereich  PT6-Raucherzeuger 2",
         u"Offset   PT6-Raucherzeuger 2",
         u"Bereich  RT2 (162.5 Grad)",
         u"Offset   RT2 (162.5 Grad)",
         u"Abgleich PT1-Kammer-Temperatur",
         u"Nullpkt. PT1-Kammer-Temperatur",
         u"Abgleich PT2-Feucht-Temperatur",
         u"Nullpkt. PT2-Feucht-Temperatur",
         u"Abgleich PT3-Kern-Temperatur",
         u"Nullpkt. PT3-Kern-Temperatur",
         u"Abgleich PT4-Temperatur",
         u"Nullpkt. PT4-Temperatur",
         u"Abgleich PT5-Raucherzeuger 1",
         u"Nullpkt. PT5-Raucherzeuger 1",
         u"Abgleich PT6-Raucherzeuger 2",
         u"Nullpkt. PT6-Raucherzeuger 2",
         u"P28 ...",
         u"P29 ...",
         u"P30 ...",
         u"P31 ..."});
    // The word layout is that of the list above; the sensors behind PT4 to PT6 differ. Here PT4
    // and PT5 are a second pair of chamber and humidity temperatures and the smoke generator is
    // PT6, so words 8 to 13 and 22 to 27 have their own names.
    Put(TableOf(tables, Section::TxtTKKAbg), 0,
        {u"Bereich  PT1-Kammer-Temperatur",
         u"Offset   PT1-Kammer-Temperatur",
         u"Bereich  PT2-Feucht-Temperatur",
         u"Offset   PT2-Feucht-Temperatur",
         u"Bereich  PT3-Kern-Temperatur",
         u"Offset   PT3-Kern-Temperatur",
         u"Bereich  RT1 (162.50 Grad)",
         u"Offset   RT1 (162.50 Grad)",
         u"Bereich  PT4-Kammer-Temperatur 2",
         u"Offset   PT4-Kammer-Temperatur 2",
         u"Bereich  PT5-Feucht-Temperatur 2",
         u"Offset   PT5-Feucht-Temperatur 2",
         u"Bereich  PT6-Raucherzeuger",
         u"Offset   PT6-Raucherzeuger",
         u"Bereich  RT2 (162.5 Grad)",
         u"Offset   RT2 (162.5 Grad)",
         u"Abgleich PT1-Kammer-Temperatur",
         u"Nullpkt. PT1-Kammer-Temperatur",
         u"Abgleich PT2-Feucht-Temperatur",
         u"Nullpkt. PT2-Feucht-Temperatur",
         u"Abgleich PT3-Kern-Temperatur",
         u"Nullpkt. PT3-Kern-Temperatur",
         u"Abgleich PT4-Kammer-Temperatur 2",
         u"Nullpkt. PT4-Kammer-Temperatur 2",
         u"Abgleich PT5-Feucht-Temperatur 2",
         u"Nullpkt. PT5-Feucht-Temperatur 2",
         u"Abgleich PT6-Raucherzeuger",
         u"Nullpkt. PT6-Raucherzeuger",
         u"P28 ...",
         u"P29 ...",
         u"P30 ...",
         u"P31 ..."});
    // Bound by reference, since a copy would be filled and then thrown away.
    auto& tk2 = TableOf(tables, Section::TxtTK2Abg);
    // This model has fewer channels: three range and offset pairs in words 0 to 5, then four
    // adjustment and zero point pairs in words 6 to 13. The even and odd pairing stays the same,
    // which the shared range list below depends on.
    Put(tk2, 0,
        {u"Bereich  PT1-Kammer-Temperatur", u"Offset   PT1-Kammer-Temperatur",
         u"Bereich  PT2-Kern-Temperatur", u"Offset   PT2-Kern-Temperatur", u"Bereich  RT1 (162.50 Grad)",
         u"Offset   RT1 (162.50 Grad)", u"Abgleich PT1-Kammer-Temperatur", u"Nullpkt. PT1-Kammer-Temperatur",
         u"Abgleich PT2-Kern-Temperatur", u"Nullpkt. PT2-Kern-Temperatur", u"Abgleich Res. 1",
         u"Nullpkt. Res. 1", u"Abgleich Res. 2", u"Nullpkt. Res. 2"});
    // Fills the 18 words from 14 to 31. The loop value serves as both index and printed number,
    // because calibration words count from 0. The table must already have 32 entries, as the
    // indexing does not extend it.
    for (int word = 14; word < 32; ++word)
        tk2[static_cast<std::size_t>(word)] = UnusedRow(word);

    // One range list serves all three models: even words are range factors, odd words offsets.
    auto& spans = TableOf(tables, Section::TxtTK4AbgSpan);
    // Word 6 gets "0..32.000" and word 7 "+/-32000". A name list that broke the pairing would show
    // factors with the range of offsets.
    for (int word = 0; word < 32; ++word) {
        spans[static_cast<std::size_t>(word)] = (word % 2 == 0) ? u"0..32.000" : u"+/-32000";
    }
}

// Relay Rnn is stored at index nn - 1, so R34 sits at 33. The number is part of the text and is
// not checked against the position; relays without a function keep an "Rnn ..." entry so that the
// following ones stay in place. The list must end at R40, because the inputs start at index 40 of
// the same table.
void FillTk4Outs(TextStore::Table& t) {
    Put(t, 0,
        {u"R01 Umluftklappe rechts",
         u"R02 Umluftklappe links",
         u"R03 Lüfter 1400 U/min",
         u"R04 Lüfter  950 U/min",
         u"R05 Lüfter  450 U/min, Übertemperatur",
         u"R06 ...",
         u"R07 Raucheingang Kammer auf",
         u"R08 Raucheingang Kammer zu",
         u"R09 Abzug Kammer auf",
         u"R10 Abzug Kammer zu",
         u"R11 Frischlufteingang auf",
         u"R12 Frischlufteingang zu",
         u"R13 Raucheingang Raucherzeuger auf",
         u"R14 Raucheingang Raucherzeuger zu",
         u"R15 Heizung Stufe 1",
         u"R16 Heizung Stufe 2",
         u"R17 Heizung Stufe 3, Löschen RZ",
         u"R18 Heizung Stufe 4",
         u"R19 Kochen Niederdruck-Dampf",
         u"R20 Befeuchten",
         u"R21 Flüssigrauch/Luft",
         u"R22 Luft Düse",
         u"R23 Duschventil",
         u"R24 Reinigungsventil",
         u"R25 Spül-Ventil",
         u"R26 Raucherzeuger Förderung",
         u"R27 Raucherzeuger Primärgebläse",
         u"R28 Raucherzeuger Sekundärgebläse",
         u"R29 Raucherzeuger Heizstab",
         u"R30 Meldung Kaltrauch.",
         u"R31 Meldung Heissrauch",
         u"R32 Ventil Kühlung",
         u"R33 Katalysator",
         u"R34 Glocke",
         u"R35 Psychro-Station / Türöffner",
         u"R36 Vorabsch. Heizung 2.5 Grad",
         u"R37 Vorabsch. Heizung 5.0 Grad",
         u"R38 ...",
         u"R39 ...",
         u"R40 ..."});
}

// Has the same 40-entry frame as FillTk4Outs with a different assignment: R13 is the cooling valve
// here but the smoke inlet of the smoke generator there. Some relays coincide, such as R33 to the
// catalyst and R34 to the bell, yet a relay number alone does not identify a function across the
// models.
void FillTkkOuts(TextStore::Table& t) {
    Put(t, 0,
        {u"R01 Wendeklappe Mischkammer",
         u"R02 Wendeklappe Rücksaugen",
         u"R03 Wendeklappe links",
         u"R04 Wendeklappe rechts",
         u"R05 Frischluftklappe auf",
         u"R06 Abluftklappe auf",
         u"R07 Abluftklappe auf, reduziert",
         u"R08 ...",
         u"R09 Freigabe Frequenz-Umrichter",
         u"R10 Lüfter Drehzahl 1",
         u"R11 Lüfter Drehzahl 2",
         u"R12 Lüfter Drehzahl 3",
         u"R13 Ventil Kühlung",
         u"R14 Ventil Befeuchten",
         u"R15 Heizung Stufe 1",
         u"R16 Heizung Stufe 2",
         u"R17 Raucherzeuger löschen",
         u"R18 Rauchklappe Eingang auf",
         u"R19 Raucherzeuger Gebläse",
         u"R20 Raucherzeuger Heizstab",
         u"R21 Raucherzeuger Förderung",
         u"R22 Raucherzeuger Freigabe",
         u"R23 Ventil Spülen Wasse",
         u"R24 Ventil Spülen Luft",
         u"R25 Ventil Reinigung",
         u"R26 Reinigen/Spülen 1",
         u"R27 Reinigen/Spülen 2",
         u"R28 Reinigen/Spülen 3",
         u"R29 ...",
         u"R30 ...",
         u"R31 ...",
         u"R32 Alarm-Hupe",
         u"R33 Katalysator",
         u"R34 Glocke",
         u"R35 Wasser Psychro-Station",
         u"R36 Vorabsch. Heizung 2.5 Grad",
         u"R37 Vorabsch. Heizung 5.0 Grad",
         u"R38 Entfeuchten Frisch/Abluft",
         u"R39 ...",
         u"R40 ..."});
}

// Inputs E01..E10 of both Toka 4700 models follow their 40 relays.
void FillTk4Inputs(TextStore::Table& t) {
    // Input E01 goes to index 40 and E10 to index 49, directly behind R40.
    Put(t, 40,
        {u"E01 Meldung Raucherzeuger", u"E02 Meldung Motorschutz", u"E03 Sensor Wasserdruck",
         u"E04 Störmeldung extern", u"E05 Endschalter Türkontakt", u"E06 ...", u"E07 ...", u"E08 ...",
         u"E09 Steuerspannung 24V OK", u"E10 Steuerspannung 5V OK"});
}

// The table is divided into eight blocks of 20 entries, one per sub-type: 16 relays followed by 4
// inputs. The block size matches that of FillTk2Par, so a sub-type has the same start index in
// both.
void FillTk2Outs(TextStore::Table& t) {
    using Relays = std::array<std::u16string_view, 16>;
    // The outer index is the sub-type, in the same numbering as the patches in FillTk2Par. R13,
    // R15 and R16 have the same function in all eight lists, while others move: the cooking valve
    // is R06 for sub-type 0 and R07 for sub-type 3. Too many names in a list fail to compile, but
    // too few would silently leave empty views at its end.
    static constexpr Relays kRelays[8] = {
        {u"R01 Lüfter 2800 U/min", u"R02 Lüfter 1400 U/min", u"R03 Heizung Stufe 1", u"R04 Heizung Stufe 2",
         u"R05 Raucherzeuger Heizstab", u"R06 Ventil Kochen", u"R07 Ventil Dusche", u"R08 Ventil Reinigung",
         u"R09 Ventil Kühlung", u"R10 ...", u"R11 ...", u"R12 ...", u"R13 Glocke", u"R14 ...",
         u"R15 Vorabsch. Heizung 2.5 Grad", u"R16 Vorabsch. Heizung 5.0 Grad"},
        {u"R01 Lüfter 2800 U/min", u"R02 Lüfter 1400 U/min", u"R03 Heizung Stufe 1", u"R04 Heizung Stufe 2",
         u"R05 Ventil Flüssigrauch/Luft", u"R06 Ventil Kochen", u"R07 Ventil Dusche", u"R08 Ventil Reinigung",
         u"R09 Ventil Kühlung", u"R10 Ventil Luft/Düse", u"R11 Abzug Kammer auf", u"R12 Frischluft auf",
         u"R13 Glocke", u"R14 ...", u"R15 Vorabsch. Heizung 2.5 Grad", u"R16 Vorabsch. Heizung 5.0 Grad"},
        {u"R01 Lüfter 2800 U/min", u"R02 Lüfter 1400 U/min", u"R03 Heizung Stufe 1", u"R04 Heizung Stufe 2",
         u"R05 Raucherzeuger Heizstab", u"R06 Ventil Kochen", u"R07 Ventil Dusche", u"R08 Ventil Reinigung",
         u"R09 Ventil Kühlung", u"R10 ...", u"R11 Abzug Kammer auf", u"R12 Raucheingang auf", u"R13 Glocke",
         u"R14 ...", u"R15 Vorabsch. Heizung 2.5 Grad", u"R16 Vorabsch. Heizung 5.0 Grad"},
        {u"R01 Lüfter 1450 U/min", u"R02 Lüfter  950 U/min", u"R03 Heizung Stufe 1", u"R04 Heizung Stufe 2",
         u"R05 Umluft rechts", u"R06 Umluft links", u"R07 Ventil Kochen", u"R08 Ventil Dusche",
         u"R09 Abzug Kammer auf", u"R10 Frischluft", u"R11 Motor Drehrichtung links",
         u"R12 Motor Drehrichtung rechts", u"R13 Glocke", u"R14 Ventil Kühlen",
         u"R15 Vorabsch. Heizung 2.5 Grad", u"R16 Vorabsch. Heizung 5.0 Grad"},
        {u"R01 Lüfter 1400 U/min", u"R02 Heizung Stufe 1, ND-Dampf", u"R03 Ventil Dusche",
         u"R04 Ventil Kühlen links", u"R05 Ventil Kühlen rechts", u"R06 Abzug Kammer auf",
         u"R07 Frischluft auf", u"R08 ...", u"R09 ...", u"R10 ...", u"R11 ...", u"R12 ...", u"R13 Glocke",
         u"R14 ...", u"R15 Vorabsch. Heizung 2.5 Grad", u"R16 Vorabsch. Heizung 5.0 Grad"},
        {u"R01 Heizung Stufe 1", u"R02 Heizung Stufe 2", u"R03 Heizung Stufe 3", u"R04 ...", u"R05 ...",
         u"R06 ...", u"R07 ...", u"R08 ...", u"R09 ...", u"R10 ...", u"R11 ...", u"R12 ...", u"R13 Glocke",
         u"R14 ...", u"R15 Vorabsch. Heizung 2.5 Grad", u"R16 Vorabsch. Heizung 5.0 Grad"},
        {u"R01 Lüfter 2800 U/min", u"R02 Lüfter 1400 U/min", u"R03 Heizung Stufe 1", u"R04 Heizung Stufe 1",
         u"R05 Raucherzeuger Heizstab", u"R06 Ventil Kochen", u"R07 Ventil Dusche", u"R08 Ventil Reinigung",
         u"R09 Ventil Kühlung", u"R10 Ventil Flüssigrauch/Luft", u"R11 Abzug Kammer auf",
         u"R12 Raucheingang auf", u"R13 Glocke", u"R14 Ventil Luft/Düse", u"R15 Vorabsch. Heizung 2.5 Grad",
         u"R16 Vorabsch. Heizung 5.0 Grad"},
        {u"R01 Lüfter 1", u"R02 Lüfter 2", u"R03 Lüfter 3", u"R04 Lüfter 4", u"R05 Lüfter 5",
         u"R06 Ventil Dusche 1", u"R07 Ventil Dusche 2", u"R08 Ventil Dusche 3", u"R09 Ventil Dusche 4",
         u"R10 Ventil Dusche 5", u"R11 ...", u"R12 ...", u"R13 Glocke", u"R14 ...",
         u"R15 Vorabsch. Heizung 2.5 Grad", u"R16 Vorabsch. Heizung 5.0 Grad"},
    };
    // For sub-type 3 the relays go to 60..75 and the inputs to 76..79; sub-type 4 then starts at
    // 80.
    for (int subType = 0; subType < 8; ++subType) {
        Put(t, 20 * subType, kRelays[subType]);
        // The four inputs are the same for each sub-type, so they are written here once instead of
        // being repeated in kRelays.
        Put(t, 20 * subType + 16,
            {u"E01 Endschalter Türkontakt", u"E02 Übertemperatur extern", u"E03 ...", u"E04 ..."});
    }
}

}  // namespace

// Entry point of this group of defaults: it picks the tables by section and hands them to the fill
// functions. Names and ranges of the parameters live in separate sections, so the two tables of a
// call must belong to the same model. Since the functions index into the tables directly in
// places, the sizes must be set before this is called.
void FillParameterTexts(TextStore::Tables& tables) {
    FillTk4Par(TableOf(tables, Section::TxtTK4Par), TableOf(tables, Section::TxtTK4ParSpan));
    FillTkkPar(TableOf(tables, Section::TxtTKKPar), TableOf(tables, Section::TxtTKKParSpan));
    FillTk2Par(TableOf(tables, Section::TxtTK2Par), TableOf(tables, Section::TxtTK2ParSpan));
    FillCalibration(tables);
    FillTk4Outs(TableOf(tables, Section::TxtTK4Outs));
    // Relays and inputs share one section, so this gets the same table as the call before it.
    FillTk4Inputs(TableOf(tables, Section::TxtTK4Outs));
    FillTkkOuts(TableOf(tables, Section::TxtTKKOuts));
    // The same input texts are stored a second time, because each model's section is complete in
    // itself.
    FillTk4Inputs(TableOf(tables, Section::TxtTKKOuts));
    FillTk2Outs(TableOf(tables, Section::TxtTK2Outs));
}

}  // namespace kalvent::text_defaults
