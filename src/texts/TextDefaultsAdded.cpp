// German defaults of the entries added after the original numbering (MainTexts.h, SqlTexts.h).
#include "texts/MainTexts.h"
#include "texts/SqlTexts.h"
#include "texts/TextDefaults.h"

namespace kalvent::text_defaults {

// Writes two runs of consecutive entries. Only the number of each run's first entry is named; a
// later text gets its number from its position, so a text inserted in the middle would shift those
// after it. Adjacent literals without a comma form one entry: the message about the unanswering
// database is a single text, and a lost comma elsewhere would merge two.
void FillAddedTexts(TextStore::Tables& tables) {
    // An entry of the language file holds no line break, so none of these has one.
    Put(TableOf(tables, Section::TxtMain), EntryNumber(MainText::NothingToPrint),
        {u"Das Protokoll hat keine Datenzeilen: es gibt nichts zu drucken.",
         u"Suche: Name, Charge, Produkt, Programm", u"Suche", u"Datenbank: %s", u"Suche läuft ...",
         u"Die Protokolldatenbank antwortet nicht (%s). Bis sie wieder antwortet, sucht die Suche nur "
         u"in den Dateinamen.",
         u"Bericht", u"Die Kriterien (CFG/Kriterien.txt) sind nicht lesbar.",
         u"Den Bericht als PDF-Datei speichern? (Nein: auf einem Drucker ausgeben)",
         u"Der Bericht kann nicht gedruckt werden.", u"Der Bericht kann nicht gespeichert werden.",
         u"Das Ereignis-Journal kann nicht geschrieben werden (%s). Die Protokolle werden weiter "
         u"aufgezeichnet; das Journal wird immer wieder versucht.",
         u"Das Ereignis-Journal wird wieder geschrieben."});
    // These 18 texts end at ServerMissing + 17. The pattern for the network server stands twice,
    // inside the request and alone in the entry after it, so a change to the pattern has to be
    // made in both.
    Put(TableOf(tables, Section::TxtSQL), EntryNumber(SqlText::ServerMissing),
        {u"Bitte zuerst den Netzwerkserver angeben: BENUTZER@RECHNER:PORT/DATENBANK",
         u"BENUTZER@RECHNER:PORT/DATENBANK", u"Die Auswahl kann nicht gespeichert werden: %s",
         u"Dieses Programm ist ohne Datenbank-Bibliothek gebaut.", u"Tabellen erstellt.",
         u"Tabellen gelöscht.", u"Kriterien (CFG/Kriterien.txt)",
         u"# PROGRAMM KERN_C HALTEN_MIN [P_MIN [TREF_C Z_C]]", u"Kriterien", u"Speichern",
         u"Kriterien nicht lesbar", u"Nicht gespeichert",
         u"Die Kriterien können nicht gespeichert werden: %s", u"Gespeichert",
         u"Gespeichert, %d Zeile(n) nicht verwendet", u"Gespeichert. Diese Zeilen werden nicht verwendet:",
         u"Protokolldatenbank", u"Ordner der lokalen Datenbank"});
}

}  // namespace kalvent::text_defaults
