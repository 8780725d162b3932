/*
 * Builds tokasim's settings from the command line in two stages. The constructor registers the
 * options and binds them to this object's members, which the parser fills in while it runs.
 * Finish() comes after a successful parse: it gathers the controller definitions, checks them
 * together and hands over the result. ParseSimOptions() runs both stages in that order.
 */
#include "sim/SimOptions.h"

#include "platform/CommandLine.h"
#include "sim/ControlCommand.h"
#include "sim/PlantDescription.h"

namespace kalvent {

namespace {

// Only loopback prefixes: the simulator must never answer, or send, on a plant network.
std::string LoopbackPrefix(const std::string& text) {
    // Appending a last octet turns the three-octet prefix into a full address, so 127.0.48 is
    // tested as 127.0.48.1. An empty result tells CLI11 that the value is accepted.
    const std::string probe = text + ".1";
    if (!IsDottedQuad(probe) || text.rfind("127.", 0) != 0)
        return "needs a loopback prefix 127.B.C, not '" + text + "'";
    return {};
}

}  // namespace

SimCommandLine::SimCommandLine(CLI::App& app) {
    app.description(
        "Simulates Toka 4700, 4700 Klima and 2700 controllers and the 24-channel gateway on loopback.\n"
        "Plant description: one controller per line,\n"
        "  <installation> <4700|4700klima|2700> <direct|gateway> [key=value ...]\n"
        "  keys: variant chamber core humidity mode program batch product");
    app.footer(ControlHelp());
    app.add_option("--plant", plantFile_, "plant description file")->check(CLI::ExistingFile);
    // Each occurrence takes one value, and TakeAll collects the repeats instead of keeping one.
    app.add_option("--controller", controllers_, "one controller, same form; commas may replace blanks")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--network", options_.plant.network, "loopback prefix of the controllers")
        ->capture_default_str()
        ->check(CLI::Validator(LoopbackPrefix, "A.B.C"));
    // The upper limit is 65535 - 49 = 65486, so the last port of the span still fits in 16 bits.
    app.add_option("--port-base", options_.plant.portBase,
                   "port of installation 1 (gateway at N + 24; N + 25..49 for otherport)")
        ->capture_default_str()
        ->check(CLI::Range(1, 65535 - (kSimPortSpan - 1)));
    app.add_option("--time-scale", options_.plant.timeScale,
                   "program seconds per real second (60 = a minute a second)")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 100000.0));
    app.add_option("--control", options_.controlPort,
                   "also take command lines as UDP datagrams on 127.0.0.1:PORT")
        ->check(CLI::Range(1, 65535));
    // The leading ! makes the flag store false when it is given.
    app.add_flag("!--no-stdin", options_.readStdin, "do not read command lines from standard input");
    app.add_option("--write-table", options_.writeTable,
                   "write the matching installation table (SysParameter.dat) and exit");
}

bool SimCommandLine::Finish(SimOptions& out, std::string& error) const {
    std::vector<ControllerDef> controllers;
    if (!plantFile_.empty() && !LoadPlantDescription(plantFile_, controllers, error))
        return false;
    for (const std::string& line : controllers_) {
        ControllerDef def;
        if (!ParseControllerDef(line, def, error))
            return error = "--controller " + line + ": " + error, false;
        controllers.push_back(def);
    }
    if (!CheckPlant(controllers, error))
        return false;
    // The caller's options are written only here, so after a failure out is as it was.
    out = options_;
    out.plant.controllers = std::move(controllers);
    return true;
}

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    CLI::App app{"", "tokasim"};
    SimCommandLine line(app);
    return ParseArguments(app, args, error) && line.Finish(out, error);
}

}  // namespace kalvent
