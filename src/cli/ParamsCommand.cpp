// kalventctl params: show, initialise and edit the parameter sets on the data root's files, and
// move them to or from one controller.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/Commands.h"
#include "cli/JournalledChange.h"
#include "cli/ParamsPlant.h"
#include "cli/ParamsTransfer.h"
#include "cli/TerminalText.h"
#include "core/TextCodec.h"
#include "parameters/ParameterPageRules.h"
#include "parameters/ParameterRecords.h"
#include "parameters/ParameterText.h"
#include "plant/JournalSetup.h"
#include "platform/InstanceLock.h"
#include "texts/InstallationTexts.h"
#include "texts/SystemTexts.h"

namespace kalvent::cli {

namespace {

// One instance serves all five subcommands. The row and the value are filled by "set" alone, the
// timeout by "read" and "write"; elsewhere they keep these defaults.
struct ParamsArgs {
    int installation = 0;
    ParameterSet set = ParameterSet::Installation;
    int row = 0;
    std::string value;
    double timeoutSeconds = 5.0;
};

// Counts UTF-16 units before converting, because the UTF-8 length would misalign names with
// umlauts: "Kühl" is 4 units but 5 bytes, and at width 6 it gets two spaces. Longer text is not
// cut.
std::string Pad(std::u16string_view text, std::size_t width) {
    std::string out = ToUtf8(text);
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    return out;
}

// Counts bytes, unlike Pad(), so the width is exact for ASCII such as formatted numbers: "7" at
// width 3 becomes two spaces and the 7.
std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void PrintHeadLine(const ParamsPlant& p, int number) {
    Out("%d  %s  (%s, sub-type %d)\n", number,
        ToUtf8(p.ctx.texts.Get(InstallationTypeText(p.ctx.table.InstallationKind(p.index)))),
        ModelName(p.model), p.subType);
}

// Goes over the rows twice: first to find the widest name and span, starting from the widths of
// the headings, then to print them, so that the headings and the rows share the same columns.
void PrintValueRows(const ParamsPlant& p, ParameterSet set) {
    auto rows = FillParameterRows(p.store, p.defs, p.index, p.model, set, p.subType);
    std::size_t nameWidth = p.ctx.texts.Get(SystemText::InstallationParameters).size(), spanWidth = 0;
    for (const auto& r : rows) {
        nameWidth = std::max(nameWidth, r.name.size());
        spanWidth = std::max(spanWidth, r.span.size());
    }
    spanWidth = std::max(spanWidth, p.ctx.texts.Get(SystemText::Range).size());
    const auto& t = p.ctx.texts;
    Out("%s  %s  %s  %s\n", Pad(t.Get(SystemText::Number), 3),
        Pad(t.Get(SystemText::InstallationParameters), nameWidth), Pad(t.Get(SystemText::Range), spanWidth),
        PadLeft(ToUtf8(t.Get(SystemText::Value)), 8));
    for (const auto& r : rows) {
        Out("%-3d  %s  %s  %s\n", r.nr, Pad(r.name, nameWidth), Pad(r.span, spanWidth), PadLeft(r.value, 8));
    }
}

// Relays run down and step functions across. The columns carry just the function numbers, so a
// legend with the names follows. Each cell is three characters wide, which keeps "  X" under both
// "  1" and " 10".
void PrintRelayMatrix(const ParamsPlant& p) {
    const auto& t = p.ctx.texts;
    int relays = ParameterDefinitions::RowCount(p.model, ParameterSet::Relay);
    int functions = ParameterDefinitions::StepFunctionCount(p.model);
    std::size_t nameWidth = t.Get(SystemText::RelayTable).size();
    for (int r = 0; r < relays; ++r)
        nameWidth = std::max(nameWidth, p.defs.RelayPageRowName(p.model, r).size());
    std::string line = Pad(t.Get(SystemText::RelayTable), nameWidth);
    for (int f = 0; f < functions; ++f)
        line += PadLeft(std::to_string(f + 1), 3);
    Out("%s\n", line);
    for (int r = 0; r < relays; ++r) {
        line = Pad(p.defs.RelayPageRowName(p.model, r), nameWidth);
        for (int f = 0; f < functions; ++f)
            line += p.store.RelayOn(p.index, f, r) ? "  X" : "  -";
        Out("%s\n", line);
    }
    Out("\n%s  %s\n", Pad(t.Get(SystemText::Number), 3), ToUtf8(t.Get(SystemText::Function)));
    for (int f = 0; f < functions; ++f) {
        Out("%-3d  %s\n", f + 1, ToUtf8(p.defs.StepFunctionName(p.model, p.subType, f)));
    }
}

// The installation and calibration sets live in the same file, so a save of either goes to that
// one.
ParameterFile FileOf(ParameterSet set) {
    return set == ParameterSet::Relay ? ParameterFile::Relays : ParameterFile::Parameters;
}

// Exit code 2 is for arguments that do not fit the set; the default 1 is for work that was refused
// or failed.
int Fail(const std::string& message, int code = 1) {
    Err("kalventctl: %s\n", message);
    return code;
}

// The journal record of a change to the parameter files, made as the service user.
JournalEvent ParamsEvent(const ParamsPlant& p, std::string event, ParameterSet set) {
    return ParameterEvent(std::move(event), p.index, set, kServiceLevel);
}

// Completes the event with the file and the outcome and notes it after the attempt, so a failed
// save leaves a record too. The callers turn false into exit code 1.
bool Saved(ParamsPlant& p, ParameterSet set, JournalEvent e) {
    const bool ok = p.store.SaveFile(FileOf(set));
    const auto file =
        FileOf(set) == ParameterFile::Relays ? p.ctx.paths.RelayParameterFile() : p.ctx.paths.ParameterFile();
    e.Set("file", file.string()).Set("outcome", ok ? "saved" : "not saved");
    Note(p.ctx, std::move(e));
    return ok;
}

// The relay row as the command takes it: one X (on) or - (off) per step function.
std::string RelayRow(const RelayBlock& block, int functions, int k) {
    std::string row;
    for (int f = 0; f < functions; ++f) {
        // Five bytes belong to each step function, one bit to each relay. Relay index 9 in
        // function index 2 is byte 5 * 2 + 9 / 8 = 11, bit 9 % 8 = 1. SetValue() uses the same
        // arithmetic and the two must stay in step.
        const auto at = static_cast<std::size_t>(5 * f + k / 8);
        row += (block[at] >> (k % 8)) & 1 ? 'X' : '-';
    }
    return row;
}

// Enters one row in the store, saves the file and journals the old and the new value. Input of the
// wrong shape returns 2 before the store is touched, so neither a save nor a record follows it.
int SetValue(ParamsPlant& p, const ParamsArgs& a) {
    ParameterSet set = a.set;
    int rows = ParameterDefinitions::RowCount(p.model, set);
    // Only the upper bound is tested here, since it depends on the model; the option's own check
    // has already refused numbers below 1.
    if (a.row > rows)
        return Fail("--row takes 1.." + std::to_string(rows) + " for this set", 2);
    int k = a.row - 1;
    const std::string& value = a.value;
    JournalEvent change =
        ParamsEvent(p, set == ParameterSet::Relay ? "relay row change" : "parameter change", set);
    if (set == ParameterSet::Relay) {
        int functions = ParameterDefinitions::StepFunctionCount(p.model);
        if (static_cast<int>(value.size()) != functions) {
            return Fail("a relay row is " + std::to_string(functions) + " cells of X or -", 2);
        }
        // The cells are edited in a local block and handed back after the last one has passed, so
        // a bad character in the middle of the row leaves the store as it was.
        RelayBlock block = p.store.Relay(p.index);
        change.Set("row", a.row).Set("old", RelayRow(block, functions, k));
        for (int f = 0; f < functions; ++f) {
            char c = value[static_cast<std::size_t>(f)];
            if (c != 'X' && c != 'x' && c != '-')
                return Fail("a relay cell is X (on) or - (off)", 2);
            auto at = static_cast<std::size_t>(5 * f + k / 8);
            auto bit = static_cast<std::uint8_t>(1u << (k % 8));
            // Touches the bit of this relay alone; the other relays sharing the byte keep their
            // state. For k = 9 the mask is 0x02, so a byte 0x07 becomes 0x05 for "-" and stays
            // 0x07 for "X".
            block[at] = c == '-' ? static_cast<std::uint8_t>(block[at] & ~bit)
                                 : static_cast<std::uint8_t>(block[at] | bit);
        }
        p.store.SetRelay(p.index, block);
        // Rebuilt from the block instead of copied from the argument, so a typed "x" is recorded
        // as "X", in the same form as the old row.
        change.Set("new", RelayRow(block, functions, k));
    } else {
        // As on the page: every row's entry starts as its value, the entry is committed, then
        // "Übernehmen" stores all rows.
        std::vector<std::string> entries;
        for (const auto& r : FillParameterRows(p.store, p.defs, p.index, p.model, set, p.subType)) {
            entries.push_back(r.value);
        }
        const auto d = ParameterDefinitions::Definition(p.model, set, k, p.subType);
        change.Set("row", a.row).Set("name", ToUtf8(p.defs.Name(d)));
        // Has to be read before StoreValues() below replaces it.
        change.Set("old", JournalValue(FormatValue(p.store.Value(p.index, set, k), d.scaleIndex)));
        CommitEntry(entries, p.model, set, k, value);
        p.store.StoreValues(p.index, p.model, set, entries);
        // Read back from the store, so the record shows the value that was really kept, which need
        // not be the text as typed.
        change.Set("new", JournalValue(FormatValue(p.store.Value(p.index, set, k), d.scaleIndex)));
    }
    if (!Saved(p, set, std::move(change)))
        return 1;
    if (set != ParameterSet::Relay) {
        auto d = ParameterDefinitions::Definition(p.model, set, k, p.subType);
        Out("%d  %s  %s\n", a.row, ToUtf8(p.defs.Name(d)),
            FormatValue(p.store.Value(p.index, set, k), d.scaleIndex));
        // Index 0 is row 1, the row whose stored value is the sub-type. Changing it affects the
        // rows below, so the user is told about them.
        if (set == ParameterSet::Installation && k == 0) {
            Out("rows 2..%d take the defaults of sub-type %d\n", rows, p.store.Value(p.index, set, 0));
        }
    }
    return 0;
}

// A change of the files or a controller: journalled as the service user.
int Change(ParamsPlant& p, const std::string& action, const ParamsArgs& a) {
    if (action == "init") {
        p.store.Initialise(p.index, p.model, a.set);
        return Saved(p, a.set, ParamsEvent(p, "parameters initialised", a.set)) ? 0 : 1;
    }
    if (action == "set")
        return SetValue(p, a);
    // "show" never gets here and the two actions above have returned, so what is left is "read" or
    // "write".
    const bool write = action == "write";
    TransferResult result = TransferParameterSet(p, a.set, write, a.timeoutSeconds);
    JournalEvent e = ParamsEvent(p, write ? "parameters sent" : "parameters read", a.set);
    // Returns before Saved(), so a failed transfer leaves the parameter files untouched whatever
    // the store holds by then. The attempt is journalled all the same.
    if (!result.ok) {
        Note(p.ctx, e.Set("outcome", "failed: " + result.message));
        return Fail(result.message);
    }
    // Kept apart from the outcome that Saved() adds: a transfer can be complete and its save still
    // fail, and the record then shows both.
    e.Set("transfer", "complete");
    return Saved(p, a.set, std::move(e)) ? 0 : 1;
}

// Runs one action from start to exit code. A changing action takes the lock before the plant is
// loaded, so no other holder of the lock can alter the files between the load and the save. "show"
// takes neither the lock nor the journal, so it also works beside a running program.
int RunParams(const std::string& action, const ParamsArgs& a, const RuntimeSettings& settings) {
    std::string error;
    const bool changes = action != "show";
    // A running program holds the sets in memory (its "Speichern" would overwrite the file) and
    // polls the controllers: only one master per data root, so take the program's own lock.
    std::unique_ptr<InstanceLock> lock;
    if (changes) {
        lock = InstanceLock::Acquire(settings.dataRoot, error);
        // No lock with an error text means that taking it failed; no lock without a text means
        // that somebody else holds it.
        if (!lock && !error.empty())
            return Fail(error);
        if (!lock)
            return Fail("kalvent2 or another kalventctl works on this data root; stop it first");
    }
    auto plant = std::make_unique<ParamsPlant>(settings);
    // Select() reads the installation table that Open() loads; the short circuit keeps it from
    // running on an empty one.
    if (!plant->Open(error) || !plant->Select(a.installation, error))
        return Fail(error);
    ParamsPlant& p = *plant;

    if (action == "show") {
        PrintHeadLine(p, a.installation);
        if (a.set == ParameterSet::Relay) {
            PrintRelayMatrix(p);
        } else {
            PrintValueRows(p, a.set);
        }
        return 0;
    }
    // Declared after the lock and the plant, hence destroyed before them: the journal closes while
    // its context exists and the lock is held.
    JournalledChange journal(p.ctx, JournalledChange::Lock::HeldByCommand);
    if (!journal.Begin())
        return 1;
    // The change runs while the argument is evaluated, so all its records are noted before End()
    // starts to flush.
    return journal.End(Change(p, action, a));
}

}  // namespace

// Lets a relay row that begins with "-" through the option parser, which would read it as an
// option. The row moves to the end behind "--", after which everything is positional: "--row 2
// -XX- --set relay" becomes "--row 2 --set relay -- -XX-". It has to run on the arguments before
// they are parsed. The first match alone is moved, and it must contain an X.
void ProtectRelayRows(std::vector<std::string>& args) {
    auto relayRow = [](const std::string& a) {
        return a.size() > 1 && a[0] == '-' && a.find_first_not_of("Xx-") == std::string::npos &&
               a.find_first_of("Xx") != std::string::npos;
    };
    // With a "--" of the user's own, what follows it is positional already, and a second one would
    // be taken for a value.
    if (std::find(args.begin(), args.end(), "--") != args.end())
        return;
    auto row = std::find_if(args.begin(), args.end(), relayRow);
    if (row == args.end())
        return;
    // Copied first, because erase() invalidates the iterator.
    std::string value = *row;
    args.erase(row);
    args.push_back("--");
    args.push_back(value);
}

// Registers the subcommands and returns the function that runs the one chosen. The options write
// into the shared arguments during parsing, after this function has returned, so the returned
// function holds a share that keeps them alive.
Command AddParamsCommand(CLI::App& app) {
    CLI::App* params =
        app.add_subcommand("params", "parameter sets of the installations")->require_subcommand(1);
    auto a = std::make_shared<ParamsArgs>();
    // Maps the words of the command line to the numbers of the enum, which the transform puts in
    // place of the typed text before it is converted.
    const CLI::Validator sets = Choices({{"inst", static_cast<int>(ParameterSet::Installation)},
                                         {"calib", static_cast<int>(ParameterSet::Calibration)},
                                         {"relay", static_cast<int>(ParameterSet::Relay)}});
    struct Action {
        const char* name;
        const char* text;
    };
    const Action actions[] = {
        {"show", "print the set as its page shows it"},
        {"init", "the sub-type's defaults, saved to the parameter file"},
        {"set", "enter a value in one row (relay table: a row of X and -)"},
        {"read", "controller -> PC, then saved as answered"},
        {"write", "PC -> controller, then saved as answered"},
    };
    std::vector<CLI::App*> subs;
    for (const Action& action : actions) {
        CLI::App* sub = params->add_subcommand(action.name, action.text);
        AddInstallationOption(*sub, a->installation);
        sub->add_option("--set", a->set, "the parameter set: inst, calib or relay")
            ->required()
            ->transform(sets);
        const std::string name = action.name;
        if (name == "set") {
            sub->add_option("--row", a->row, "row number as shown (from 1)")
                ->required()
                ->check(CLI::PositiveNumber);
            sub->add_option("VALUE", a->value, "the entry (relay table: X on, - off, one cell per function)")
                ->required();
        }
        if (name == "read" || name == "write") {
            sub->add_option("--timeout", a->timeoutSeconds, "seconds to wait for the controller's answer")
                ->capture_default_str()
                ->check(CLI::Validator(
                    [](const std::string& v) -> std::string {
                        // An empty string accepts the value, any other text is the error shown.
                        // 600 passes; 0, 601 and text that is no number are refused, and so is
                        // "nan", because its comparisons are false.
                        double s = 0;
                        return CLI::detail::lexical_cast(v, s) && s > 0 && s <= 600
                                   ? std::string()
                                   : "'" + v + "' is not a time in seconds above 0 and up to 600";
                    },
                    "SECONDS"));
        }
        subs.push_back(sub);
    }
    return {params, [a, subs](const RuntimeSettings& settings) {
                // The parser demands exactly one subcommand, so the first one found parsed is the
                // one that was asked for.
                for (CLI::App* sub : subs) {
                    if (sub->parsed())
                        return RunParams(sub->get_name(), *a, settings);
                }
                return 2;
            }};
}

}  // namespace kalvent::cli
