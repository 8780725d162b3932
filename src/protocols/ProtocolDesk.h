#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "core/InstallationTable.h"
#include "core/Operator.h"
#include "platform/DataPaths.h"
#include "texts/TextStore.h"

namespace kalvent {

// The rules of the protocol page, one per model sheet: which installations it offers, which
// protocol files it lists, and the hand-off of a chosen protocol to the laboratory program.

struct DeskInstallation {
    int kind = kUnconfiguredKind;  // installation type index 0..23
    int typeCopy = 0;
    int index = 0;        // installation index 0..23
    std::u16string text;  // "%3d   " (1..9) or "%2d   " (10..24) and the type name
};

// The installations whose kind belongs to the model (1 Toka 4700, 2 Klima, 3 Toka 2700), in
// installation order.
std::vector<DeskInstallation> DeskInstallations(const InstallationTable& table, const TextStore& texts,
                                                int model);

// A recorder's protocol name, E<n>_DDMMYY_hhmmss.XLS, taken apart. The extension is matched in
// any letter case, since a copy over another system may have changed it.
struct ProtocolName {
    int installation = 0;
    LocalTime opened;  // year 2000 + YY
};
std::optional<ProtocolName> ParseProtocolName(std::string_view fileName);

// Whether a file name belongs to the list: a protocol of that day (the date part of the name, never
// digits of its time part), or for all days any "E*.xls" name in any letter case.
bool ListedName(std::string_view fileName, const std::optional<LocalTime>& day);

// The listed files of the folder, newest first (protocol names by their opening time, then other
// names by name). Folders and anything else that is not a regular file are left out; a missing
// folder, or a file in its place, lists nothing.
std::vector<std::string> ListProtocols(const std::filesystem::path& folder,
                                       const std::optional<LocalTime>& day);

// "%s: %d" of "Anzahl Protokolle" and the count.
std::u16string ProtocolCountText(const TextStore& texts, std::size_t count);

// Writes the chosen protocol's path into LabviewFile of the laboratory folder (8-bit text, no
// line end). A failure is told with "Kann Datei %s nicht erzeugen !".
bool WriteLabHandOff(const DataPaths& paths, const std::filesystem::path& protocol, const TextStore& texts,
                     Operator& op);

// Starts the laboratory program without waiting, unless LabOpen says it is open already; tells
// "Das Programm %s  existiert nicht !" when it is missing. start gets the program's path and
// returns false when it could not be started.
using ProgramStarter = std::function<bool(const std::filesystem::path& program)>;
enum class LabStart { Started, AlreadyOpen, Missing, Failed };
LabStart StartLabProgram(const DataPaths& paths, const TextStore& texts, Operator& op,
                         const ProgramStarter& start);
std::filesystem::path LabProgram(const DataPaths& paths);

// The protocol page refuses a protocol that cannot be opened or is larger than it shows with
// "Kann Protokoll-Datei nicht öffnen !".
void TellProtocolUnreadable(const TextStore& texts, Operator& op);
// "Drucken" on a protocol without data lines prints no page and says so.
void TellNothingToPrint(const TextStore& texts, Operator& op);
// The protocol database failed a search (told once per outage, see SearchOutage); the search
// goes on in the file names.
void TellSearchDatabaseDown(const TextStore& texts, Operator& op, const std::string& reason);

}  // namespace kalvent
