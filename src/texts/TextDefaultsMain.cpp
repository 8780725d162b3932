// German defaults of the general sections: page captions, program editor titles, database page,
// main texts, system pages, buttons, installation table, live status, errors, context menus and
// protocol title lines.
#include <string>

#include "texts/TextDefaults.h"

namespace kalvent::text_defaults {

namespace {

// Writes the same six page captions at the head of each model sheet's row of eight, then a
// placeholder into the two entries that have no page. For sheet 2, first is (2 - 1) * 8 = 8: the
// captions fill 8 to 13, and 14 and 15 become "Sheet 2 Tab 6" and "Sheet 2 Tab 7".
void FillTab(TextStore::Table& t) {
    for (int sheet = 1; sheet <= 3; ++sheet) {
        const int first = (sheet - 1) * 8;
        Put(t, first,
            {u"Programme", u"Protokolle", u"Relais-Parameter", u"Anlagen-Parameter", u"Abgleich-Parameter",
             u"E/A-Zustand"});
        const std::u16string prefix = u"Sheet " + std::u16string(1, static_cast<char16_t>(u'0' + sheet));
        t[static_cast<std::size_t>(first + 6)] = prefix + u" Tab 6";
        t[static_cast<std::size_t>(first + 7)] = prefix + u" Tab 7";
    }
    // The system sheet's captions follow the three rows, at 3 * 8 = 24, in the order
    // InstallationSetup to Alarms by which SystemTabCaption counts its tabs.
    Put(t, 24, {u"Anlagen-Setup", u"Ereignisse", u"SQL-Server Setup", u"Alarme"});
    Fill(t, 28, 29, kNoText);
}

// The position in the list is the column number, because StepColumnHeading casts a column straight
// to an entry: column 7 gets "Fortschaltung", which is StepColumnText::Advance. A heading inserted
// in the middle would relabel the columns after it.
void FillProgHead(TextStore::Table& t) {
    Put(t, 0,
        {u"Schritt", u"Kammer", u"%RF", u"Kern", u"Zeit", u"D-Temp", u"Funktion", u"Fortschaltung",
         u"Feuchte", u"Delta F-Wert", u"Duschen"});
    Fill(t, 11, 14, kNoText);
}

// Builds the database page's texts from named pieces, because many lines are stored twice: inside
// a multi-line text and as an entry of their own. Using one constant for both places keeps the
// joined text and its single lines the same.
void FillSql(TextStore::Table& t) {
    // Entry 11 is the set-up information; its lines are also entries 27..31, from which a language
    // file (one line per entry) rebuilds it. Entry 28 holds the rule and the next line.
    const std::u16string heading = u" Die Protokolldatenbank: Suche und Berichte über alle Chargen";
    // The round brackets matter: they give 56 copies of the sign, while braces would build a
    // string of two characters.
    const std::u16string rule(56, u'°');
    const std::u16string components =
        u" Mit dem Haken wird jede Protokollzeile auch in die Datenbank geschrieben:";
    const std::u16string item1 =
        u" 1.)  Lokaler PC: eine Datei im Ordner SQLDatabase, nichts zu installieren";
    const std::u16string item2 =
        u" 2.)  Netzwerk: ein PostgreSQL-Server, im Feld BENUTZER@RECHNER:PORT/DATENBANK";
    const std::u16string item3 = u" 3.)  Passwort: in einer Datei im Ordner CFG, nur für das Programm lesbar";
    // The closing line break yields the blank line before item 1: entries 27 to 31, joined by one
    // line break each, give exactly the text of entry 11.
    const std::u16string line28 = rule + u"\n" + components + u"\n";

    // The page's texts say what it does: the protocol copy goes to a PostgreSQL server or to a
    // file of the program's own; there is no SQL Server and there are no tables E1 - E24. The
    // second lines are entries 32..38 (joined after a language file is read).
    const std::u16string tablesLine = u"der Protokolle";
    const std::u16string dropQuestion = u"Sind Sie sicher, dass alle Tabellen der Protokolldatenbank";
    const std::u16string dropLocal = u"auf dem lokalen PC gelöscht werden sollen ?";
    const std::u16string dropNetwork = u"auf dem Netzwerkserver gelöscht werden sollen ?";
    const std::u16string createTables = u"Erstelle Tabellen\n" + tablesLine;
    const std::u16string dropTables = u"Lösche Tabellen\n" + tablesLine;
    // Network texts take 0 to 4 and local texts 5 to 9 in the same order, so an entry's
    // counterpart is five further on: 2 and 7 both create the tables.
    Put(t, 0,
        {u"Verbinden mit\nNetzwerk-Datenbank", u"-------- Netzwerk: PostgreSQL-Server ---------",
         createTables, dropTables, u" Netzwerk ", u"Verbinden mit\nlokaler Datenbank",
         u"-------- Lokaler PC: Datenbank-Datei ---------", createTables, dropTables, u" Lokaler PC ",
         u"Erstelle lokale\nDatenbank-Datei\nmit Tabellen"});
    t[11] = heading + u"\n" + rule + u"\n" + components + u"\n\n" + item1 + u"\n" + item2 + u"\n" + item3;
    // From here the local texts come first, the reverse of entries 0 to 9: 12 to 14 report on the
    // local connection, 15 to 17 on the network one. The same holds for the questions at 18 and
    // 19; swapped, they would name the wrong database before tables are deleted.
    Put(t, 12,
        {u"**** Versuche Verbindung zur lokalen Datenbank herzustellen ****",
         u"---- Keine Verbindung zur lokalen Datenbank möglich ----",
         u"Verbindung zur lokalen Datenbank hergestellt",
         u"**** Versuche Verbindung zum Netzwerk-Datenbankserver herzustellen ****",
         u"---- Keine Verbindung zum Netzwerk-Datenbankserver möglich ----",
         u"Verbindung zum Netzwerk-Datenbankserver hergestellt", dropQuestion + u"\n" + dropLocal,
         dropQuestion + u"\n" + dropNetwork, u"Tabellen der Protokolle gefunden",
         u"Tabellen der Protokolle NICHT gefunden", u"Tabellen der Protokolle gefunden",
         u"Tabellen der Protokolle NICHT gefunden", u"Protokolle auf Netzwerkserver schreiben",
         u"Protokolle in die lokale Datenbank schreiben", kNoText});
    t[27] = heading;
    t[28] = line28;
    Put(t, 29, {item1, item2, item3});
    // Later lines of the texts above: 32 belongs to entry 0, 33 to 5, 34 and 35 to 10, 36 to 2, 3,
    // 7 and 8, 37 to 18 and 38 to 19. The first four are literals, so a change to those lines has
    // to be made in both places.
    Put(t, 32,
        {u"Netzwerk-Datenbank", u"lokaler Datenbank", u"Datenbank-Datei", u"mit Tabellen", tablesLine,
         dropLocal, dropNetwork});
    Fill(t, 39, 47, kNoText);
}

// Fills entries 0 to 99 in one run, so a text's number is its position in the list. Repeated texts
// such as 8 and 61 are separate entries; dropping one would shift the numbers after it. Entries
// 90, 97, 98 and 99 repeat the last lines of the multi-line texts 21, 56, 57 and 67.
void FillMain(TextStore::Table& t) {
    // The placeholders fix which arguments a text takes: 13 has two integers, 15 two
    // floating-point values, and 28 has three %s where 27 has two. Both 27 and 28 are split over
    // several literals but are one entry each.
    Put(t, 0,
        {u"Kammer",
         u"Kern",
         u"Feuchte",
         u"Zeit",
         u"Warten",
         u"Folgende Zeichen sind ungültig",
         u"Programm-Datei kann nicht gespeichert werden !",
         kNoText,
         u"Kann Datei %s nicht erzeugen !",
         u"F E H L E R",
         u"Kann Datei %s nicht öffnen !",
         u"A c h t u n g",
         u"Bitte geben Sie nur Zahlen ein !",
         u"Geben Sie eine Zahl zwischen %d und %d ein !",
         u"Falsche Eingabe !",
         u"Geben Sie eine Zahl zwischen %.0f und %.3f ein !",
         u"Die Zahl darf nicht größer als %d sein ",
         u"Sind Sie sicher, daß Programm-Schritt %d gelöscht werden soll ?",
         u"F R A G E",
         u"Sind Sie sicher, dass Sie das Programm beenden wollen ?",
         u"Soll die neue Programm-Bezeichnung übernommen werden ?",
         u"Der Name für die Programm-Datei ist reserviert,\nBitte verwenden Sie einen anderen Namen",
         u"Soll die aktuelle Programm-Datei überschrieben werden ?",
         u"Programm-Speicher ist voll !",
         u"Maximum von %d Programm-Schritten ist erreicht !",
         u"I N F O",
         u"Neue Programm-Datei ist erstellt worden",
         u"Alle Programme der gewählten Programm-Datei werden gelöscht%sund dann initialisiert !%sSoll "
         u"dieser "
         u"Vorgang durchgeführt werden ?",
         u"Alle Programme der gewählten Programm-Datei werden gelöscht%sund dann initialisiert !%sProgramm "
         u"99 "
         u"wird mit definierten Schritten vorbelegt.%sSoll dieser Vorgang durchgeführt werden ?",
         u"Gewähltes Programm",
         u"Gewählte Programm-Datei",
         u"Abbruch",
         u"Speichern",
         u"Up/Down Load",
         u"Anlage",
         u"Eingabe in Programm-Zeile übernehmen",
         u"Drucken",
         u"Soll das gewählte Programm gelöscht werden ?",
         u"Gewähltes Programm",
         u"Anlage",
         u"Gewählte Programm-Datei",
         u"Datum",
         u"Schritt",
         u"% RF",
         u"Zeit",
         u"Funktion",
         u"Fortschaltung",
         u"Feuchte",
         u"Delta F-Wert",
         u"Duschen",
         u"Kammer",
         u"Kern",
         u"D - Temp",
         u"Seite",
         u"von",
         u"Anzahl Protokolle",
         u"   Protokoll\n    Datum",
         u"Zeitraster\n (Min)",
         u"Zeige Alle",
         u"Öffnen",
         u"Anzahl Protokolle",
         u"Kann Datei %s nicht erzeugen !",
         u"Kann Protokoll-Datei nicht öffnen !",
         u"Protokoll%sZeitraster: %d Min%sSeite %d von %d",
         u"Drucken",
         u"Zeige Graphik",
         u"Das Programm %s  existiert nicht !",
         u"Keine Protokolle gefunden !\n\nBitte Auswahl-Kriterien ändern.",
         u"A B B R U C H  d u r c h  B e d i e n e r",
         u"U P L O A D  von Anlage",
         u"D O W N L O A D  zur Anlage",
         u"Upload",
         u"Abbruch",
         u"Download",
         u"Ende",
         u"Übertragene Blöcke",
         u"Anlage",
         u"D O W N L O A D  abgeschlossen",
         u"U P L O A D  abgeschlossen",
         u"Programmeingabe oder Automatik aktiv!",
         u"Parametereingabe oder Automatik aktiv!",
         kNoText,
         kNoText,
         u"Connect",
         u"Sichern",
         u"Laden",
         u"Pemtal - Gridmorel - Software  V1.00 - ",
         u"TOKA-Firmware - V",
         u"1.00",
         kNoText,
         u"Bitte verwenden Sie einen anderen Namen",
         u"Anlagen-Parameter",
         u"Referenz-Parameter",
         u"Passwort",
         u"Eingabe",
         u"Löschen",
         u"Keine Berechtigung, bitte Passwort eingeben",
         u"    Datum",
         u" (Min)",
         u"Bitte Auswahl-Kriterien ändern."});
}

// Fills entries 0 to 70, numbered as in SystemText. The empty texts at 49 and 53 hold their
// places: without the one at 53, "Ausgänge 1-24" would no longer sit at 54, the number of
// SystemText::Outputs1To24.
void FillSystem(TextStore::Table& t) {
    // The reference channel has two texts that are not interchangeable: 66 shows two decimals for
    // a value in hundredths, 70 one decimal for tenths.
    Put(t, 0,
        {u"Anlagen-Parameter",
         u"Relais-Tabelle",
         u"Abgleich-Parameter",
         u"Nr",
         u"Bereich",
         u"Wert",
         u"Eingabe",
         u"Typ",
         u"Anlagen-Bezeichnung",
         u"IP-Adresse",
         u"Aktiv",
         u"Freigabe",
         u"t-max",
         u"t-min",
         u"Gesendet",
         u"Empfangen",
         u"Verloren",
         u"Interface",
         kNoText,
         u"Übertragungsfehler Ethernet     :",
         u"Keine Parameter-Liste selektiert",
         u"Anlagen-Parameter selektiert",
         u"Abgleich-Parameter selektiert",
         u"Nr",
         u"Wert",
         u"Eingabe",
         u"Anlagen-Parameter",
         u"Relais-Tabelle",
         u"Werkzeug-Parameter",
         u"Sollen geänderte Werte gespeichert werden ?",
         u"Sollen Anlagen-Parameter initialisiert werden ?",
         u"Sollen Abgleich-Parameter initialisiert werden ?",
         u"Sollen Relais-Parameter initialisiert werden ?",
         u"Frage",
         u"Laden",
         u"Speichern",
         u"--> CNC",
         u"Initialisiern",
         u"Übernehmen",
         u"Sollen alle Parameter geladen werden ?",
         u"Soll Zeile %d gelöscht werden ?",
         u"Einfügen",
         u"Löschen",
         u"Sollen die Parameter gespeichert werden ?",
         u"Sollen die Parameter geladen werden ?",
         u"Sollen die Parameter initialisert werden ?",
         u"Sollen die Parameter zur Anlage gesendet werden ?",
         u"Sollen die Parameter von der Anlage geholt werden ?",
         u"Funktion",
         u"",
         u"Sollen Einstellungen gespeichert werden ?",
         u"Sollen Einstellungen geladen werden ?",
         u"Sollen Verbindungen neu hergestellt werden ?",
         u"",
         u"Ausgänge 1-24",
         u"Ausgänge 25-35",
         u"Eingänge 1-10",
         u"Zustand",
         u"Ausgänge 1-14",
         u"Eingänge 1+2",
         u"ADC-Kanal",
         u"ADC",
         u"Ist",
         u"Kammertemp.",
         u"Feuchttemp.",
         u"Kerntemp.",
         u"RT 162.50",
         u"Rauchtemp.1",
         u"Rauchtemp.2",
         u"Kat-Temper.",
         u"RT 162.5"});
    // 71..79 stay empty.
}

// The texts stand in two blocks, 0 to 4 and 11 to 16. Filling the numbers between them with
// kNoText leaves the second block's numbers as they are.
void FillTasten(TextStore::Table& t) {
    Put(t, 0, {u"ENDE", u"Toka 4700", u"Toka 4700 Klima", u"Toka 2700", u"Organisation"});
    Fill(t, 5, 10, kNoText);
    Put(t, 11, {u"Initialisieren", u"Laden", u"Speichern", u"PC --> Toka", u"Toka --> PC", u"Übernehmen"});
    Fill(t, 17, 23, kNoText);
}

// The first 24 entries are three groups of eight, so a kind is 8 * group + sub-type. Kind 18 is 8
// * 2 + 2, "Toka2700 - Glimmrauch Typ B", and row 2 of FillTk2Fkt holds the matching smoke
// functions. Reordering the names here would part them from their function rows.
void FillAnlage(TextStore::Table& t) {
    // 0..23: the installation types, indexed by installationKind.
    Put(t, 0,
        {u"Toka4700 - Rauchanlage Typ A", u"Toka4700 - Rauchanlage Typ B", u"Toka4700 - Rauchanlage Typ C",
         u"Toka4700 - Rauchanlage Typ D", u"Toka4700 - Rauchanlage Typ E", u"Toka4700 - Rauchanlage Typ F",
         u"Toka4700 - Rauchanlage Typ G", u"Toka4700 - Rauchanlage Typ H"});
    // These types are told apart by a digit, not a letter: k = 3 fills entry 11 with "Toka4700 -
    // Klimakammer Typ 3".
    for (int k = 0; k < 8; ++k) {
        t[static_cast<std::size_t>(8 + k)] =
            u"Toka4700 - Klimakammer Typ " + std::u16string(1, static_cast<char16_t>(u'0' + k));
    }
    Put(t, 16,
        {u"Toka2700 - Glimmrauch Typ A", u"Toka2700 - Flüssigrauch Typ A", u"Toka2700 - Glimmrauch Typ B",
         u"Toka2700 - Koch- und Backkammer", u"Toka2700 - Intensiv-Kühlanlage", u"Toka2700 - Kochkessel",
         u"Toka2700 - Glimm- und Flüssigrauch Typ B", u"Toka2700 - Sonderanlage Duschen"});
    // Placeholders such as "TA25" and "TA38" carry their own entry number, which helps to check
    // the count: if "TA38" does not land at 38, a text before it was lost or added.
    Put(t, 24,
        {u"Anlage nicht belegt",
         u"TA25",
         u"TA26",
         u"TA27",
         u"TA28",
         u"Toka",
         u"TOKA-Ethernet direkt",
         u"RS232-Ethernet Interface",
         u"ARCNET-Ethernet 1-Kanal",
         u"ARCNET-Ethernet 24-Kanal",
         u"192.168.48.101-124",
         u"192.168.48.101-124",
         u"192.168.48.101-124",
         u"192.168.48.125",
         u"TA38",
         u"TA39",
         u"Frei",
         u"Gesperrt",
         u"Soll die Anlage freigegeben werden ?",
         u"Soll die Anlage gesperrt werden ?",
         u"TA44",
         u"TA45",
         u"TA46",
         u"TA47"});
}

// Appends the number in decimal, so the prefix "S" and 13 give "S13". The characters from
// std::to_string are ASCII, so widening them one at a time gives correct UTF-16, also for numbers
// of several digits.
std::u16string Numbered(std::u16string_view prefix, int number) {
    std::u16string text(prefix);
    for (char c : std::to_string(number))
        text += static_cast<char16_t>(c);
    return text;
}

void FillStatus(TextStore::Table& t) {
    Put(t, 0,
        {u"Programm", u"Schritt", u"Funktion", u"Delta-T", u"Soll-Kammer", u"Soll-Kern", u"Soll-Feuchte",
         u"Kennung", u"Firmware", u"Kat-Temp.", u"RZ-Ist1", u"RZ-Ist2", u"---"});
    for (int i = 13; i <= 19; ++i)
        t[static_cast<std::size_t>(i)] = Numbered(u"S", i);
    t[20] = u"Keine Anmeldung";
    // A user's entry is 20 plus the user number, with 20 itself for nobody logged in: user 3 is
    // entry 23, "Benutzer 3".
    for (int user = 1; user <= 9; ++user)
        t[static_cast<std::size_t>(20 + user)] = Numbered(u"Benutzer ", user);
    Put(t, 30, {u"S30", u"S31"});
}

// Fills 0 to 29 from one list, then 30 to 47 in two passes. The two parameter files change places
// within the list: the read errors have M+R at 14 and WKZ at 15, the write errors WKZ at 17 and
// M+R at 18.
void FillError(TextStore::Table& t) {
    // 6 and 7 are used by no message; they keep the numbered placeholder like their neighbours.
    Put(t, 0,
        {u"Fehler",
         u"F01",
         u"F02 UDP/IP-Abfrage: Sende-Problem",
         u"F03",
         u"F04",
         u"F05",
         u"F06",
         u"F07",
         u"Kann folgende Datei nicht schreiben:",
         u"Kann folgende Datei nicht lesen:",
         u"F E H L E R",
         u"D A T E I - N A M E  F E H L E R",
         u"NUR Zahlen 0 bis 9 sind zulässig",
         u"Kongigurationsdatei kann nicht gelesen werden !",
         u"M+R Parameterdatei kann nicht gelesen werden !",
         u"WKZ Parameterdatei kann nicht gelesen werden !",
         u"Konfigurationsdatei kann nicht geschrieben werden !",
         u"WKZ Parameterdatei kann nicht geschrieben werden !",
         u"M+R Parameterdatei kann nicht geschrieben werden !",
         u"Kein Schreibzugriff auf diese Datei !",
         u"Ausgewählte Datei kann nicht geöffnet werden !",
         u"Kein Lesezugriff auf diese Datei !",
         u"Datei kann nicht für Unicode-Test geöffnet werden !",
         u"Kein Lesezugriff auf aktive Datei !",
         kNoText,
         kNoText,
         u"Im Automat-Betrieb nicht zulässig !",
         u"Kein NC-Programm vorhanden !",
         u"NC-Programm erst speichern !",
         u"Noch keine Liste selektiert !"});
    // The placeholders must come first, since the messages below overwrite some of them; the other
    // way round, entry 30 would end as "F30". Entries 33 to 43 and 47 keep theirs.
    for (int i = 30; i <= 47; ++i)
        t[static_cast<std::size_t>(i)] = Numbered(u"F", i);
    t[30] = u"Protokoll %s kann nicht geschrieben werden !";
    t[31] = u"Anlage %d: %s kann nicht geöffnet werden (%s)";
    // Takes three strings, where entry 31 starts with an integer, so the two formats need
    // different arguments.
    t[32] = u"Anlagen %s (Gateway): %s kann nicht geöffnet werden (%s)";
    // The program transfer dialog: a transfer that stands still, and the time left of one running.
    t[44] = u"Übertragung steht still seit %s";
    t[45] = u"noch %s";
    // A parameter page whose transfer got no answer.
    t[46] = u"Anlage %d hat nicht geantwortet";
}

// Holds two menus in one run, each closed by its own "Abbruch": 0 to 2 for program steps, 3 to 17
// for the display.
void FillContext(TextStore::Table& t) {
    Put(t, 0,
        {u"Programm-Schritt einfügen", u"Programm-Schritt löschen", u"Abbruch", u"Hintergrund Farbe",
         u"Linien Farbe", u"Kammer", u"Kern", u"Feuchte", u"Anzeige Folge", u"Alle immer", u"Abwechselnd",
         u"Nur Kammer", u"Nur Kern", u"Nur Feuchte", u"Temperatur Einheit", u"Celsius", u"Fahrenheit",
         u"Abbruch"});
    // An installation whose controller stopped answering: in place of the unit, and the banner of
    // the main window naming those that run a program.
    t[18] = u"keine Verbindung seit %02d:%02d:%02d";
    t[19] = u"Programm läuft ohne Verbindung: Anlage %s";
    Fill(t, 20, 23, kNoText);
}

// Title lines with a %s slot between the column names: entry 0 has six slots and entry 1 fifteen,
// and a caller must supply that many strings. A new column needs a further slot and a further
// argument.
void FillDiag(TextStore::Table& t) {
    Put(t, 0,
        {u"Anlage%s%sCharge%sDatum%sZeit%sProgramm%sBezeichnung",
         u"Minute%sSchritt%sKa-Ist%sKa-Soll%sFe-Ist%sFe-Soll%sKe-Ist%sKe-Soll%sDelta-T%sDT/"
         u"FW%sRE1-Ist%sRE2-Ist%s"
         u"Kat-Ist%sFort.%sStd/Min%sFunktion"});
    Fill(t, 2, 31, kNoText);
}

}  // namespace

// Each filler writes a table of its own, so these calls can stand in any order. The tables must
// already have their sizes, as FillDefaultTexts arranges, because many entries are set with
// t[...], which does not check the index.
void FillMainTexts(TextStore::Tables& tables) {
    FillTab(TableOf(tables, Section::TxtTab));
    FillProgHead(TableOf(tables, Section::TxtProgHead_1));
    FillSql(TableOf(tables, Section::TxtSQL));
    FillMain(TableOf(tables, Section::TxtMain));
    FillSystem(TableOf(tables, Section::TxtSystem));
    FillTasten(TableOf(tables, Section::TxtTasten));
    FillAnlage(TableOf(tables, Section::TxtAnlage));
    FillStatus(TableOf(tables, Section::TxtStatus));
    FillError(TableOf(tables, Section::TxtError));
    FillContext(TableOf(tables, Section::TxtContext));
    FillDiag(TableOf(tables, Section::TxtDiag1));
}

}  // namespace kalvent::text_defaults
