/*
 * Turns the database page's two choices and the stored server field into the database to use and
 * the state of the tick boxes. The choices go to and from a small text file, while the server name
 * lives in the last-status block and is cleaned by NetworkServerName whenever a decision needs it.
 * ChosenDatabaseUrl builds the URL from both, and the decisions for the running program and for
 * the table buttons rest on it. Apart from reading and writing the stores, the functions keep no
 * state and work on their arguments alone.
 */
#include "system/DatabasePageState.h"

#include <cstddef>
#include <sstream>
#include <vector>

#include "core/TextCodec.h"
#include "plant/Context.h"
#include "plant/SettingsFiles.h"
#include "platform/FileIo.h"
#include "system/SystemPageState.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kScheme = "postgresql://";
// What LASTSTATUS_S holds for the network server until one is named.
constexpr std::u16string_view kUnnamedServer = u"\\sqlexpress";

// Returns a view into the caller's text, which must outlive it. The '\r' is cut at the end only,
// where getline leaves it from a file with CRLF line ends.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

fs::path DatabaseChoicePath(const DataPaths& paths) {
    return paths.Cfg() / "Protokolldatenbank.txt";
}

DatabaseChoice ReadDatabaseChoice(const fs::path& path) {
    DatabaseChoice choice;
    std::vector<std::byte> bytes;
    if (ReadFilePrefix(path, 4096, bytes) != ReadStatus::Ok)
        return choice;
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (std::string line; std::getline(in, line);) {
        // Only the two lines that differ from the defaults are looked for; the '#' line,
        // "schreiben 0" and "server lokal" match neither and leave the defaults standing.
        const std::string_view text = Trimmed(line);
        if (text == "schreiben 1")
            choice.writeProtocols = true;
        else if (text == "server netzwerk")
            choice.network = true;
    }
    return choice;
}

bool WriteDatabaseChoice(const fs::path& path, const DatabaseChoice& choice, std::string* error) {
    std::string text =
        "# Protokolldatenbank: jede Protokollzeile kopieren (schreiben 1/0), "
        "lokale Datei oder Netzwerkserver (server lokal/netzwerk)\n";
    text += choice.writeProtocols ? "schreiben 1\n" : "schreiben 0\n";
    text += choice.network ? "server netzwerk\n" : "server lokal\n";
    return WriteFileDurably(path, std::as_bytes(std::span(text.data(), text.size())), error);
}

// Trimming runs on the UTF-8 form because Trimmed works on bytes; the blanks it cuts are ASCII, so
// no multi-byte character is split.
std::u16string NetworkServerName(std::u16string_view stored) {
    const std::string utf8 = ToUtf8(stored);
    const std::u16string name = FromUtf8(Trimmed(utf8));
    return name == kUnnamedServer ? std::u16string() : name;
}

bool SaveNetworkServer(Context& ctx, std::u16string_view name) {
    // The name is stored as it was passed; blanks and the default name are dealt with on reading,
    // in NetworkServerName.
    ctx.lastStatus.SetText(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars, std::u16string(name));
    return SaveLastStatus(ctx);
}

std::string ChosenDatabaseUrl(const DatabaseChoice& choice, std::u16string_view networkServer) {
    if (!choice.network)
        return {};
    const std::string server = ToUtf8(NetworkServerName(networkServer));
    if (server.empty())
        return {};
    if (server.starts_with(kScheme))
        return server;
    return std::string(kScheme) + server;
}

DatabaseUse ResolveDatabaseUse(const std::string& commandLineUrl, const DatabaseChoice& choice,
                               std::u16string_view networkServer) {
    if (!commandLineUrl.empty())
        return {true, commandLineUrl};
    return {choice.writeProtocols, ChosenDatabaseUrl(choice, networkServer)};
}

bool DatabasePageEnabled(int userLevel) {
    return userLevel >= kChangeLevel;
}

bool ColumnTicked(const DatabaseChoice& choice, bool networkColumn) {
    return choice.writeProtocols && choice.network == networkColumn;
}

// Unticking keeps the network flag, so {true, true} becomes {false, true} and the page still knows
// which database was chosen. Unticking a column that was not ticked changes nothing.
DatabaseChoice ChoiceAfterTick(const DatabaseChoice& choice, bool networkColumn, bool ticked) {
    if (ticked)
        return {true, networkColumn};
    if (ColumnTicked(choice, networkColumn))
        return {false, choice.network};
    return choice;
}

bool TickAllowed(bool networkColumn, bool ticked, std::u16string_view networkServer) {
    return !networkColumn || !ticked || !NetworkServerName(networkServer).empty();
}

// An empty url has two meanings, told apart by the result: for the local column it names the local
// file and the answer is true, for the network column it means that no server is named. The true
// in the temporary choice has no effect on the URL.
bool ColumnDatabaseUrl(bool networkColumn, std::u16string_view networkServer, std::string& url) {
    url = ChosenDatabaseUrl({true, networkColumn}, networkServer);
    return !networkColumn || !url.empty();
}

}  // namespace kalvent
