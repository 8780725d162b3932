// kalventctl params: show, initialise and edit the parameter sets on the data root's files, and
// move them to or from one controller.
#include <cstdio>
#include <optional>

#include "cli/Commands.h"
#include "cli/ParamsPlant.h"
#include "cli/ParamsTransfer.h"
#include "core/TextCodec.h"
#include "parameters/ParameterPageRules.h"
#include "parameters/ParameterText.h"
#include "platform/InstanceLock.h"

namespace kalvent::cli {

namespace {

struct ParamsArgs {
    std::string action;
    int installation = 0;
    std::optional<ParameterSet> set;
    int row = 0;
    std::vector<std::string> values;
    double timeoutSeconds = 5.0;
};

bool ParseInt(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

bool ParseArgs(const std::vector<std::string>& args, ParamsArgs& out, std::string& error) {
    if (args.empty()) {
        error = "params needs an action (show, init, set, read, write)";
        return false;
    }
    out.action = args[0];
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& a = args[k];
        auto next = [&](std::string& value) {
            if (k + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            value = args[++k];
            return true;
        };
        std::string v;
        if (a == "--installation") {
            if (!next(v))
                return false;
            if (!ParseInt(v, out.installation)) {
                error = "--installation takes a number 1..24";
                return false;
            }
        } else if (a == "--set") {
            if (!next(v))
                return false;
            if (v == "inst") {
                out.set = ParameterSet::Installation;
            } else if (v == "calib") {
                out.set = ParameterSet::Calibration;
            } else if (v == "relay") {
                out.set = ParameterSet::Relay;
            } else {
                error = "--set takes inst, calib or relay";
                return false;
            }
        } else if (a == "--row") {
            if (!next(v))
                return false;
            if (!ParseInt(v, out.row)) {
                error = "--row takes the row number as shown (from 1)";
                return false;
            }
        } else if (a == "--timeout") {
            if (!next(v))
                return false;
            try {
                out.timeoutSeconds = std::stod(v);
            } catch (const std::exception&) {
                out.timeoutSeconds = -1;
            }
            if (!(out.timeoutSeconds > 0 && out.timeoutSeconds <= 600)) {
                error = "--timeout takes seconds (0 < s <= 600)";
                return false;
            }
        } else if (a.rfind("--", 0) == 0 && a.find_first_not_of("Xx-") != std::string::npos) {
            error = "unknown option " + a;
            return false;
        } else {
            out.values.push_back(a);  // a value may be negative ("-5") or a relay pattern ("--X-")
        }
    }
    if (out.installation == 0) {
        error = "--installation N is required";
        return false;
    }
    if (!out.set) {
        error = "--set inst|calib|relay is required";
        return false;
    }
    return true;
}

std::string Pad(std::u16string_view text, std::size_t width) {
    std::string out = ToUtf8(text);
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    return out;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void PrintHeadLine(const ParamsPlant& p, int number) {
    std::printf("%d  %s  (%s, sub-type %d)\n", number,
                ToUtf8(p.ctx.texts.Get(Section::TxtAnlage, p.ctx.table.InstallationKind(p.index))).c_str(),
                ModelName(p.model), p.subType);
}

void PrintValueRows(const ParamsPlant& p, ParameterSet set) {
    auto rows = FillParameterRows(p.store, p.defs, p.index, p.model, set, p.subType);
    std::size_t nameWidth = p.ctx.texts.Get(Section::TxtSystem, 0).size(), spanWidth = 0;
    for (const auto& r : rows) {
        nameWidth = std::max(nameWidth, r.name.size());
        spanWidth = std::max(spanWidth, r.span.size());
    }
    spanWidth = std::max(spanWidth, p.ctx.texts.Get(Section::TxtSystem, 4).size());
    const auto& t = p.ctx.texts;
    std::printf("%s  %s  %s  %s\n", Pad(t.Get(Section::TxtSystem, 3), 3).c_str(),
                Pad(t.Get(Section::TxtSystem, 0), nameWidth).c_str(),
                Pad(t.Get(Section::TxtSystem, 4), spanWidth).c_str(),
                PadLeft(ToUtf8(t.Get(Section::TxtSystem, 5)), 8).c_str());
    for (const auto& r : rows) {
        std::printf("%-3d  %s  %s  %s\n", r.nr, Pad(r.name, nameWidth).c_str(),
                    Pad(r.span, spanWidth).c_str(), PadLeft(r.value, 8).c_str());
    }
}

void PrintRelayMatrix(const ParamsPlant& p) {
    const auto& t = p.ctx.texts;
    int relays = CStructures::RowCount(p.model, ParameterSet::Relay);
    int functions = CStructures::StepFunctionCount(p.model);
    std::size_t nameWidth = t.Get(Section::TxtSystem, 1).size();
    for (int r = 0; r < relays; ++r)
        nameWidth = std::max(nameWidth, p.defs.RelayPageRowName(p.model, r).size());
    std::string line = Pad(t.Get(Section::TxtSystem, 1), nameWidth);
    for (int f = 0; f < functions; ++f)
        line += PadLeft(std::to_string(f + 1), 3);
    std::printf("%s\n", line.c_str());
    for (int r = 0; r < relays; ++r) {
        line = Pad(p.defs.RelayPageRowName(p.model, r), nameWidth);
        for (int f = 0; f < functions; ++f)
            line += p.store.RelayOn(p.index, f, r) ? "  X" : "  -";
        std::printf("%s\n", line.c_str());
    }
    std::printf("\n%s  %s\n", Pad(t.Get(Section::TxtSystem, 3), 3).c_str(),
                ToUtf8(t.Get(Section::TxtSystem, 48)).c_str());
    for (int f = 0; f < functions; ++f) {
        std::printf("%-3d  %s\n", f + 1, ToUtf8(p.defs.StepFunctionName(p.model, p.subType, f)).c_str());
    }
}

ParameterFile FileOf(ParameterSet set) {
    return set == ParameterSet::Relay ? ParameterFile::Relays : ParameterFile::Parameters;
}

int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "kalventctl: %s\n", message.c_str());
    return code;
}

int SetValue(ParamsPlant& p, const ParamsArgs& a) {
    ParameterSet set = *a.set;
    int rows = CStructures::RowCount(p.model, set);
    if (a.row < 1 || a.row > rows)
        return Fail("--row takes 1.." + std::to_string(rows) + " for this set", 2);
    if (a.values.size() != 1)
        return Fail("params set needs exactly one value", 2);
    int k = a.row - 1;
    const std::string& value = a.values[0];
    if (set == ParameterSet::Relay) {
        int functions = CStructures::StepFunctionCount(p.model);
        if (static_cast<int>(value.size()) != functions) {
            return Fail("a relay row is " + std::to_string(functions) + " cells of X or -", 2);
        }
        RelayBlock block = p.store.Relay(p.index);
        for (int f = 0; f < functions; ++f) {
            char c = value[static_cast<std::size_t>(f)];
            if (c != 'X' && c != 'x' && c != '-')
                return Fail("a relay cell is X (on) or - (off)", 2);
            auto at = static_cast<std::size_t>(5 * f + k / 8);
            auto bit = static_cast<std::uint8_t>(1u << (k % 8));
            block[at] = c == '-' ? static_cast<std::uint8_t>(block[at] & ~bit)
                                 : static_cast<std::uint8_t>(block[at] | bit);
        }
        p.store.SetRelay(p.index, block);
    } else {
        // As on the page: every row's entry starts as its value, the entry is committed, then
        // "Übernehmen" stores all rows.
        std::vector<std::string> entries;
        for (const auto& r : FillParameterRows(p.store, p.defs, p.index, p.model, set, p.subType)) {
            entries.push_back(r.value);
        }
        CommitEntry(entries, p.model, set, k, value);
        p.store.StoreValues(p.index, p.model, set, entries);
    }
    if (!p.store.SaveFile(FileOf(set)))
        return 1;
    if (set != ParameterSet::Relay) {
        auto d = CStructures::Definition(p.model, set, k, p.subType);
        std::printf("%d  %s  %s\n", a.row, ToUtf8(p.defs.Name(d)).c_str(),
                    FormatValue(p.store.Value(p.index, set, k), d.scaleIndex).c_str());
        if (set == ParameterSet::Installation && k == 0) {
            std::printf("rows 2..%d take the defaults of sub-type %d\n", rows,
                        p.store.Value(p.index, set, 0));
        }
    }
    return 0;
}

}  // namespace

std::string ParamsUsage() {
    return "  params show  --installation N --set inst|calib|relay\n"
           "                          print the set as its page shows it\n"
           "  params init  --installation N --set S\n"
           "                          the sub-type's defaults, saved to the parameter file\n"
           "  params set   --installation N --set S --row K VALUE\n"
           "                          enter VALUE in row K (relay table: a row of X and -)\n"
           "  params read  --installation N --set S [--timeout SEC]\n"
           "  params write --installation N --set S [--timeout SEC]\n"
           "                          move the set from or to the controller\n";
}

int ParamsCommand(const std::vector<std::string>& args, const RuntimeSettings& settings) {
    ParamsArgs a;
    std::string error;
    if (!ParseArgs(args, a, error))
        return Fail(error, 2);
    bool changes = a.action == "init" || a.action == "set" || a.action == "read" || a.action == "write";
    if (!changes && a.action != "show")
        return Fail("unknown params action '" + a.action + "'", 2);
    if (a.action != "set" && !a.values.empty())
        return Fail("unexpected argument '" + a.values[0] + "'", 2);

    // A running program holds the sets in memory (its "Speichern" would overwrite the file) and
    // polls the controllers: only one master per data root, so take the program's own lock.
    std::unique_ptr<InstanceLock> lock;
    if (changes) {
        lock = InstanceLock::Acquire(settings.dataRoot, error);
        if (!lock && !error.empty())
            return Fail(error);
        if (!lock)
            return Fail("kalvent2 or another kalventctl works on this data root; stop it first");
    }
    auto plant = std::make_unique<ParamsPlant>(settings);
    if (!plant->Open(error) || !plant->Select(a.installation, error))
        return Fail(error);
    ParamsPlant& p = *plant;

    if (a.action == "show") {
        PrintHeadLine(p, a.installation);
        if (*a.set == ParameterSet::Relay) {
            PrintRelayMatrix(p);
        } else {
            PrintValueRows(p, *a.set);
        }
        return 0;
    }
    if (a.action == "init") {
        p.store.Initialise(p.index, p.model, *a.set);
        return p.store.SaveFile(FileOf(*a.set)) ? 0 : 1;
    }
    if (a.action == "set")
        return SetValue(p, a);
    TransferResult result = TransferParameterSet(p, *a.set, a.action == "write", a.timeoutSeconds);
    if (!result.ok)
        return Fail(result.message);
    return p.store.SaveFile(FileOf(*a.set)) ? 0 : 1;
}

}  // namespace kalvent::cli
