// kalventctl passcodes: sets a login code again without a login, for the program's user (the one
// who may write CFG/). It is the way back in when the pass-code file is damaged, which allows no
// login above level 0, and when the level-3 code is forgotten.
#include <memory>
#include <optional>
#include <string>

#include "cli/Commands.h"
#include "cli/JournalledChange.h"
#include "cli/TerminalText.h"
#include "core/PassCodes.h"
#include "core/StderrOperator.h"
#include "core/TextCodec.h"
#include "plant/Context.h"
#include "plant/JournalSetup.h"
#include "platform/HiddenInput.h"
#include "platform/Utf8Path.h"

namespace kalvent::cli {

namespace {

int Fail(const std::string& message) {
    Err("kalventctl: %s\n", message);
    return 1;
}

// The new code from standard input; on a terminal it is typed twice, unseen.
std::optional<std::string> NewCode(int level, std::string& error) {
    const std::string prompt = "New code for level " + std::to_string(level) + ": ";
    const auto code = ReadHiddenLine(prompt.c_str());
    if (!code || code->empty()) {
        error = "no code given (the code is read from standard input)";
        return std::nullopt;
    }
    if (StandardInputIsTerminal()) {
        const auto again = ReadHiddenLine("The same code again: ");
        if (!again || *again != *code) {
            error = "the two codes differ; nothing changed";
            return std::nullopt;
        }
    }
    return code;
}

int SetCode(const RuntimeSettings& settings, int level) {
    StderrOperator op;
    SystemClock clock;
    Context ctx(settings, op, clock);
    const auto file = ctx.paths.PassCodeFile();

    std::string problem;
    PassCodes codes = LoadPassCodes(file, &problem);
    const bool wasDamaged = codes.FileDamaged();
    // A damaged file's codes are unknown: the new file holds the one code given, no fallback.
    if (wasDamaged)
        codes = PassCodes::Empty();

    std::string error;
    const auto code = NewCode(level, error);
    if (!code)
        return Fail(error);
    if (!codes.SetCode(level, FromUtf8(*code)))
        return Fail("the code cannot be hashed; nothing changed");

    // A code set without a login is the one change that most needs its record: refused when the
    // journal cannot take it.
    JournalledChange journal(ctx);
    if (!journal.Begin())
        return 1;
    const bool saved = SavePassCodes(file, codes, &error);
    Note(ctx, JournalEvent("pass code set", 0, kServiceLevel)
                  .Set("for level", level)
                  .Set("file", PathToUtf8(file))
                  .Set("was", wasDamaged ? "damaged" : "intact")
                  .Set("outcome", saved ? "saved" : "not saved: " + error));
    if (!saved)
        return journal.End(Fail("cannot write " + PathToUtf8(file) + ": " + error));
    Out("level %d has a new code\n", level);
    if (wasDamaged)
        Out("%s was damaged: no other level has a code now; set each that needs one the same way\n", file);
    return journal.End(0);
}

}  // namespace

Command AddPassCodesCommand(CLI::App& app) {
    CLI::App* passcodes = app.add_subcommand("passcodes", "the login codes (<data root>/CFG/PassCodes.dat)")
                              ->require_subcommand(1);
    auto level = std::make_shared<int>(0);
    CLI::App* set = passcodes->add_subcommand(
        "set",
        "give one level a new code, read from standard input (typed twice and not shown on a terminal)");
    set->add_option("--level", *level, "the user level whose code changes")
        ->required()
        ->check(CLI::Range(1, PassCodes::kLevels));
    return {passcodes, [level](const RuntimeSettings& settings) { return SetCode(settings, *level); }};
}

}  // namespace kalvent::cli
