/*
 * Builds the "protocol" command, which shows a batch protocol, verifies it against its seal or, in
 * builds with Qt, prints it. The handler first passes a parsed print on to that command's own
 * handler; for the other two it turns the file argument into a path and either verifies or lists
 * the file. Path lookup is shared with other commands, so a bare name means the same file in each
 * of them. Exit codes differ by subcommand: verify uses 0, 1 and 2, show uses 0 and 1.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/Commands.h"
#include "cli/PrintCommands.h"
#include "cli/TerminalText.h"
#include "core/TextCodec.h"
#include "platform/DataPaths.h"
#include "platform/Utf8Path.h"
#include "protocols/ProtocolVerdict.h"
#include "protocols/ProtocolView.h"

namespace kalvent::cli {

namespace fs = std::filesystem;

// A bare protocol name (E3_121226_101500.XLS) that is not in the working folder is looked up in
// the installation's protocol folder below the data root.
fs::path ResolveProtocol(const std::string& arg, const RuntimeSettings& settings) {
    fs::path path = PathFromUtf8(arg);
    // With an error code the test below does not throw on an unreadable path; a failed test counts
    // as not found.
    std::error_code ec;
    if (fs::exists(path, ec) || path.has_parent_path() || arg.size() < 3 ||
        (arg[0] != 'E' && arg[0] != 'e')) {
        return path;
    }
    // Reads at most two digits after the E. E3_121226_101500.XLS gives n = 3 and stops with k = 2
    // on the underscore; E12_ gives 12 with k = 3; E123_ stops on the 3 and is not taken as a
    // protocol name.
    std::size_t k = 1;
    int n = 0;
    while (k < arg.size() && k < 3 && arg[k] >= '0' && arg[k] <= '9')
        n = n * 10 + (arg[k++] - '0');
    // No digit, no underscore after the number, or a number outside 1..24 returns the argument
    // unchanged, so the later error names what the user typed.
    if (k == 1 || k >= arg.size() || arg[k] != '_' || n < 1 || n > 24)
        return path;
    return DataPaths(settings.dataRoot, settings.labRoot).ProtocolFolder(n) / path;
}

namespace {

int VerifyProtocol(const fs::path& path, const DataPaths& paths) {
    const ProtocolVerdict v = VerifyProtocolFile(path, paths);
    switch (v.state) {
        case ProtocolVerdictState::Intact:
            Out("%s: %s\n", path, v.text);
            return 0;
        case ProtocolVerdictState::Changed:
            Out("%s: CHANGED: %s\n", path, v.text);
            return 1;
        case ProtocolVerdictState::Unfinished:
            Out("%s: WARNING: %s\n", path, v.text);
            return 1;
        // Has no result line on standard output: it leaves the switch and is reported on stderr
        // with exit code 2, so scripts can tell "cannot be judged" from "changed".
        case ProtocolVerdictState::NotSealed:
            break;
    }
    Err("kalventctl: %s\n", v.text);
    return 2;
}

}  // namespace

Command AddProtocolCommand(CLI::App& app) {
    CLI::App* protocol = app.add_subcommand("protocol", "batch protocols")->require_subcommand(1);
    struct Options {
        std::string file;
        ProtocolViewOptions view;
    };
    // Show and verify both bind their FILE to this one object, which works because exactly one
    // subcommand is parsed. The handler's copy of the pointer keeps it alive after this function
    // returns.
    auto o = std::make_shared<Options>();
    CLI::App* show = protocol->add_subcommand(
        "show",
        "print a batch protocol as the protocol page shows it: the head, the data lines of a grid and "
        "the last line");
    show->add_option("FILE", o->file,
                     "protocol file; a bare name such as E3_121226_101500.XLS is looked up in "
                     "<data root>/LOGS/E3")
        ->required();
    show->add_option("--grid", o->view.grid, "minutes between the data lines shown")
        ->capture_default_str()
        ->check(CLI::Range(1, 20));
    show->add_flag("--fahrenheit", o->view.fahrenheit, "temperatures in degrees Fahrenheit");
    CLI::App* verify = protocol->add_subcommand(
        "verify",
        "check a protocol against its seal and the journal's record of its close: exit 0 intact, 1 changed "
        "(naming the first line that differs) or not closed though no longer written, 2 no seal or no key");
    verify->add_option("FILE", o->file, "protocol file (a bare name is looked up as for show)")->required();
#ifdef KALVENT_HAVE_PRINT
    const Command print = AddProtocolPrint(*protocol);
#else
    // An empty command stands in, so the handler below is the same in both builds; its test of
    // print.app skips the call.
    const Command print{nullptr, nullptr};
#endif

    return {protocol, [o, print, verify](const RuntimeSettings& settings) {
                if (print.app && print.app->parsed())
                    return print.run(settings);
                const fs::path path = ResolveProtocol(o->file, settings);
                if (verify->parsed())
                    return VerifyProtocol(path, DataPaths(settings.dataRoot, settings.labRoot));
                // Printed as it is chosen: a protocol of any size is shown with the memory of a few
                // lines. Control bytes of a damaged line are shown as '?', the columns' tabs stay.
                const bool read = ListProtocolFile(path, o->view, [](const std::string& line) {
                    Out("%s\n", KeepingTabs(FromLatin1(line)));
                });
                if (!read) {
                    // Lines listed before the failure may still be buffered; flushing puts them
                    // out ahead of the error message.
                    std::fflush(stdout);
                    Err("kalventctl: cannot read protocol %s\n", path);
                    return 1;
                }
                // Printed lines can sit in the buffer until here, so a full disk or closed pipe
                // may show up at this flush only, and then gives exit code 1.
                return std::fflush(stdout) == 0 ? 0 : 1;
            }};
}

}  // namespace kalvent::cli
