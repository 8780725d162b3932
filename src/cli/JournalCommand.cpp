// kalventctl journal: the event journal as text, and the check of its chain.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "core/TextCodec.h"
#include "journal/JournalChain.h"
#include "journal/JournalFiles.h"
#include "journal/JsonLine.h"
#include "journal/KeyFile.h"
#include "plant/JournalSetup.h"
#include "platform/Utf8Path.h"

namespace kalvent::cli {

namespace {

namespace fs = std::filesystem;

// Empty dates and installation 0 mean no filter.
struct JournalArgs {
    std::string from;
    std::string to;
    int installation = 0;
};

// One record a line: local time, level, event, installation, then the event's own fields; Out()
// filters the whole line, the fields' text included.
void PrintRecord(const JsonFields& fields) {
    // A field the record lacks reads as empty, so a record with gaps is still printed.
    auto get = [&](const char* key) {
        const std::string* v = FindField(fields, key);
        return v ? *v : std::string();
    };
    std::string line = get("local") + "  " + get("level") + "  " + get("event");
    const std::string installation = get("installation");
    if (!installation.empty() && installation != "0")
        line += "  installation " + installation;
    for (const auto& [key, value] : fields) {
        // The head of the line has dealt with local, level, event and installation; utc and mac
        // are left out of the output.
        if (key == "utc" || key == "local" || key == "level" || key == "event" || key == "installation" ||
            key == "mac")
            continue;
        line += "  " + key + "=" + value;
    }
    Out("%s\n", line);
}

// Walks the files in the order JournalFiles gives and prints the records that pass the filters. A
// file or record that cannot be read is reported and passed over, so the rest is still shown.
int Show(const fs::path& folder, const JournalArgs& a) {
    const auto files = JournalFiles(folder);
    if (files.empty()) {
        Err("kalventctl: no journal in %s\n", folder);
        return 2;
    }
    for (const fs::path& file : files) {
        std::string text;
        if (!ReadJournalFile(file, text)) {
            Err("kalventctl: cannot read %s\n", file);
            continue;
        }
        std::size_t number = 0;
        for (std::size_t at = 0; at < text.size();) {
            // Without a last line feed find gives npos, which min cuts to the text's size; at then
            // becomes size + 1 and the loop ends.
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string_view line(text.data() + at, end - at);
            at = end + 1;
            // Counted before the filters, so a damaged record is named by its place in the file,
            // whatever is being shown.
            ++number;
            JsonFields fields;
            if (!ParseJsonLine(line, fields)) {
                Out("?  record %zu of %s is damaged\n", number, file.filename());
                continue;
            }
            // Dates compare as text: "YYYY-MM-DD" of the local time.
            const std::string* local = FindField(fields, "local");
            // A record without a local time gets an empty date, which sorts before every day:
            // --from drops it, --to alone lets it through.
            const std::string date = local ? local->substr(0, 10) : std::string();
            if ((!a.from.empty() && date < a.from) || (!a.to.empty() && date > a.to))
                continue;
            const std::string* inst = FindField(fields, "installation");
            // With the filter set, a record that names no installation is dropped too.
            if (a.installation != 0 && (!inst || *inst != std::to_string(a.installation)))
                continue;
            PrintRecord(fields);
        }
    }
    // Buffered output can fail as late as here, on a full disk for instance; the flush turns that
    // into exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Checks each file with the key and makes the worst result the exit code. Without journal files or
// a usable key nothing can be checked, so it ends with 2 before any file is checked.
int Verify(const fs::path& folder, const fs::path& keyFile) {
    const auto files = JournalFiles(folder);
    if (files.empty()) {
        Err("kalventctl: no journal in %s\n", folder);
        return 2;
    }
    HashKey key;
    const KeyStatus status = LoadKey(keyFile, key);
    if (status != KeyStatus::Ok) {
        Err("kalventctl: %s%s %s\n", KeyStatusText(status), status == KeyStatus::Missing ? "" : ":", keyFile);
        return 2;
    }
    int code = 0;
    for (const fs::path& file : files) {
        // Every finding is told as it is found, so a long damaged file is not held in memory.
        JournalCheck c;
        const ReadStatus read = CheckJournalFile(key, file, c, [&](const JournalFinding& f) {
            Out("%s: %s: %s\n", file, f.chainBreak ? "CHAIN BREAK" : "CHANGED", f.text);
        });
        if (read != ReadStatus::Ok) {
            Out("%s: cannot be read\n", file);
            // max keeps the worst: one unreadable file (2) and one changed file (1) give 2 in
            // either order.
            code = std::max(code, 2);
        } else if (c.Intact()) {
            Out("%s: intact, %zu records\n", file, c.records);
        } else {
            // The callback has already printed the findings during the check; just the code is
            // left to set.
            code = std::max(code, 1);
        }
    }
    return std::fflush(stdout) == 0 ? code : 1;
}

// Looks at the shape alone, not at the calendar. Fixed widths with the year first are what let
// Show compare dates as text: "2026-02-28" sorts before "2026-03-01".
bool IsDate(const std::string& s) {
    return s.size() == 10 && s[4] == '-' && s[7] == '-' &&
           std::all_of(s.begin(), s.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

}  // namespace

Command AddJournalCommand(CLI::App& app) {
    CLI::App* journal =
        app.add_subcommand("journal", "the event journal (<data root>/LOGS/JOURNAL)")->require_subcommand(1);
    auto a = std::make_shared<JournalArgs>();
    CLI::App* show = journal->add_subcommand("show", "print the journal's records, oldest first");
    const auto date = CLI::Validator(
        [](std::string& s) { return IsDate(s) ? std::string() : std::string("a date is YYYY-MM-DD"); },
        "DATE");
    show->add_option("--from", a->from, "first day shown (local date)")->check(date);
    show->add_option("--to", a->to, "last day shown (local date)")->check(date);
    show->add_option("--installation", a->installation, "only records of this installation")
        ->check(CLI::Range(1, 24));
    journal->add_subcommand("verify",
                            "check every record's hash: exit 0 intact, 1 changed or broken (naming every "
                            "such record), 2 no journal "
                            "or key");
    // The folders are worked out when the command runs, because the settings are resolved after
    // the parse. Holding a by value keeps the parsed arguments alive until then.
    return {journal, [a, show](const RuntimeSettings& settings) {
                const DataPaths paths(settings.dataRoot, settings.labRoot);
                if (show->parsed())
                    return Show(JournalFolder(paths), *a);
                // One subcommand is required, so when it is not show it is verify.
                return Verify(JournalFolder(paths), KeyFilePath(paths.Cfg()));
            }};
}

}  // namespace kalvent::cli
