/*
 * Registers "db" with its subcommands "rebuild" and "find" and returns the runner for both. The
 * parser stores the options in one shared DbOptions; after the parse the runner looks which
 * subcommand was given and, for "find", turns the options that were set into a ProtocolSearch.
 * RunDbRebuild and RunDbFind do the work and are called just in builds with KALVENT_HAVE_DATABASE.
 * Other builds parse the same command line and end with an error.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "cli/DatabaseCommands.h"
#include "cli/TerminalText.h"

namespace kalvent::cli {

namespace {

// The numbers start outside what their options accept, which marks them as not given: an
// installation is at least 1, so 0 will do, while program, batch and product may be 0 and need -1.
struct DbOptions {
    std::string db;
    int installation = 0;
    std::string from;
    std::string to;
    int program = -1;
    long long batch = -1;
    long long product = -1;
};

CLI::Option* AddDbOption(CLI::App& app, std::string& db) {
    return app.add_option(
        "--db", db,
        "the database: sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE (password in "
        "<data root>/CFG/Datenbank-Passwort.txt, readable by its owner only); default the one "
        "chosen on the database page, else the local <data root>/SQLDatabase/Protokolle.sqlite");
}

// A date option taken as YYYY-MM-DD or DD.MM.YYYY and kept as YYYY-MM-DD.
CLI::Validator DateValidator() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            std::string iso, error;
            // CLI11 takes an empty return as accepted and any other text as the error to show.
            if (!ParseSearchDate(value, iso, error))
                return error;
            value = iso;
            return {};
        },
        "DATE");
}

}  // namespace

Command AddDbCommand(CLI::App& app) {
    // Shared, because the options write into it and the runner reads it after this function has
    // returned.
    auto o = std::make_shared<DbOptions>();
    CLI::App* db =
        app.add_subcommand("db", "the protocol database: an index and a copy of the protocol files");
    db->require_subcommand(1);
    CLI::App* rebuild = db->add_subcommand(
        "rebuild",
        "put every protocol file below <data root>/LOGS into the database, in place of what it held of them");
    AddDbOption(*rebuild, o->db);
    CLI::App* find = db->add_subcommand("find",
                                        "list the protocols that match every option given, tab-separated: "
                                        "file, installation, batch, product, "
                                        "program, start, end, data lines, highest core temperature");
    // Both subcommands can store into the same db, as one call runs just one of them.
    AddDbOption(*find, o->db);
    find->add_option("--installation", o->installation, "installation number")->check(CLI::Range(1, 24));
    // transform, not check, so that the date rewritten by the validator is what the option keeps.
    find->add_option("--from", o->from, "first day of the start (YYYY-MM-DD or DD.MM.YYYY)")
        ->transform(DateValidator());
    find->add_option("--to", o->to, "last day of the start (YYYY-MM-DD or DD.MM.YYYY)")
        ->transform(DateValidator());
    find->add_option("--program", o->program, "program number")->check(CLI::NonNegativeNumber);
    find->add_option("--batch", o->batch, "batch number")->check(CLI::NonNegativeNumber);
    find->add_option("--product", o->product, "product number")->check(CLI::NonNegativeNumber);
    return {db, [o, rebuild, find](const RuntimeSettings& settings) {
#ifdef KALVENT_HAVE_DATABASE
                if (rebuild->parsed())
                    return RunDbRebuild(settings, o->db);
                if (find->parsed()) {
                    ProtocolSearch search;
                    // A criterion that was not given is left at ProtocolSearch's own default;
                    // program 0 counts as given and is passed on.
                    if (o->installation > 0)
                        search.installation = o->installation;
                    search.from = o->from;
                    search.to = o->to;
                    if (o->program >= 0)
                        search.program = o->program;
                    if (o->batch >= 0)
                        search.batch = o->batch;
                    if (o->product >= 0)
                        search.product = o->product;
                    return RunDbFind(settings, o->db, search);
                }
                // require_subcommand(1) stops a parse without a subcommand, so this is reached
                // just when a new one has no branch above.
                return 2;
#else
                (void)settings;
                (void)o;
                (void)rebuild;
                (void)find;
                Err("kalventctl: this kalventctl is built without Qt and has no protocol database\n");
                return 2;
#endif
            }};
}

}  // namespace kalvent::cli
