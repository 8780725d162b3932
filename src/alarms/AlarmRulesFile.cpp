/*
 * Brings the alarm rules text from disk to the parser and back. Every return of LoadAlarmRules
 * goes through ParseAlarmRules, with either the file's bytes or the built-in text, so the caller
 * gets rules even when the file is unusable and learns of that from problem. SaveAlarmRulesText
 * only writes: the rules in force change when the file is loaded again.
 */
#include "alarms/AlarmRulesFile.h"

#include <cstddef>
#include <span>

#include "platform/FileIo.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace {

// A few hundred rule lines with their comments; a larger file was not written by a person.
constexpr std::size_t kMaxRulesFileBytes = 64 * 1024;

// This text is parsed as well as written. Its lines without a leading "#" are therefore the rules
// that apply whenever the file cannot be used: stille, charge and aufzeichnung, each with prio 1.
// A change here must keep to what ParseAlarmRules accepts.
constexpr std::string_view kDefaultText =
    R"(# Alarmregeln: eine Regel je Zeile, "#" leitet einen Kommentar ein.
#
#   ART  anlage=NR  prio=P  verzoegerung=ZEIT  EINSTELLUNG=WERT ...
#
# anlage        1..24, oder * fuer jede Anlage (ohne Angabe: *)
# prio          1 hoch, 2 mittel, 3 niedrig (ohne Angabe: 2)
# verzoegerung  so lange muss die Bedingung anstehen, bevor der Alarm kommt (ohne Angabe: 0s)
# ZEIT          ganze Zahl mit Einheit s, m oder h: 30s, 10m, 2h (hoechstens 48h)
# GRAD          Grad Celsius, bis zu zwei Stellen nach Punkt oder Komma: 5, 2.5, 72,5
#
# Arten und ihre Einstellungen:
# kammer        abweichung=GRAD
#               Kammertemperatur weicht mehr als GRAD vom Sollwert ab, waehrend ein Programm laeuft.
# kern          ziel=GRAD innerhalb=ZEIT richtung=heizen|kuehlen programme=NR,NR,...|*
#               Kerntemperatur nicht innerhalb ZEIT nach dem Programmstart auf oder ueber (heizen)
#               bzw. auf oder unter (kuehlen) GRAD, bei den genannten Programmen.
# charge        Beim Schliessen des Protokolls ist die Charge nach CFG/Kriterien.txt nicht erfuellt.
# stille        nach=ZEIT
#               Keine Antwort der Anlage laenger als ZEIT, waehrend ihr letzter Status ein
#               laufendes Programm zeigte.
# eingang       eingang=NR
#               Digitaler Eingang NR der Steuerung aktiv (1 fuer E01, bis 16).
# aufzeichnung  frei_mb=MB rueckstau=ZEIT (beide wahlweise)
#               Protokoll oder Journal nicht schreibbar, weniger als MB frei im Datenverzeichnis,
#               Datenbank-Rueckstand aelter als ZEIT.
#
# Eine fehlerhafte Zeile wird mit ihrer Nummer gemeldet und ausgelassen; die anderen gelten.

stille        anlage=*  prio=1  nach=30s
charge        anlage=*  prio=1
aufzeichnung  anlage=*  prio=1  frei_mb=500  rueckstau=15m

# Beispiele; zum Einschalten das "#" am Zeilenanfang entfernen:
# kammer      anlage=*  prio=2  verzoegerung=10m  abweichung=5
# kern        anlage=1  prio=1  ziel=72  innerhalb=2h  richtung=heizen  programme=3,4
# kern        anlage=2  prio=1  ziel=7  innerhalb=90m  richtung=kuehlen  programme=9
# eingang     anlage=*  prio=2  verzoegerung=5s  eingang=4
)";

// A view, not a copy: the text must stay alive until the write that uses it has returned.
std::span<const std::byte> Bytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

}  // namespace

std::filesystem::path AlarmRulesPath(const DataPaths& paths) {
    return paths.Cfg() / "Alarme.txt";
}

std::string_view DefaultAlarmRulesText() {
    return kDefaultText;
}

AlarmRules LoadAlarmRules(const std::filesystem::path& path, std::string& problem) {
    problem.clear();
    const std::string name = PathToUtf8(path);
    std::vector<std::byte> bytes;
    // One byte more than the limit is asked for, so that a file of exactly 65536 bytes passes the
    // size check below while a longer one shows itself with its 65537th byte, without being read
    // whole.
    switch (ReadFilePrefix(path, kMaxRulesFileBytes + 1, bytes)) {
        case ReadStatus::Missing: {
            std::string error;
            // Only Failed is a problem to report. Whatever the result, the built-in text is
            // parsed, so the alarms work even where the file cannot be created.
            if (CreateFileDurably(path, Bytes(kDefaultText), &error, FileAudience::Everyone) ==
                NewFileResult::Failed)
                problem = "cannot write the default alarm rules: " + error;
            return ParseAlarmRules(kDefaultText);
        }
        case ReadStatus::Unreadable:
            problem = name + " cannot be read as a file: the default alarm rules apply until it can";
            return ParseAlarmRules(kDefaultText);
        case ReadStatus::Ok:
            break;
    }
    if (bytes.size() > kMaxRulesFileBytes) {
        problem = name + " is larger than " + std::to_string(kMaxRulesFileBytes / 1024) +
                  " KiB and is not read: the default alarm rules apply until it is put right";
        return ParseAlarmRules(kDefaultText);
    }
    // The file's text is taken as it stands and the defaults are not mixed in: a file with nothing
    // but comments yields no rules. The view borrows bytes, which outlives the call.
    return ParseAlarmRules(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool SaveAlarmRulesText(const std::filesystem::path& path, std::string_view text,
                        std::vector<std::string>& problems, std::string* error) {
    // Parsed for the errors alone; the rules are dropped. problems is therefore filled even when
    // the write below fails, and a bad line does not stop the write.
    problems = ParseAlarmRules(text).errors;
    return WriteFileDurably(path, Bytes(text), error);
}

}  // namespace kalvent
