#include "sim/SimOptions.h"

#include <charconv>

#include "sim/ControlCommand.h"
#include "sim/PlantDescription.h"

namespace kalvent {

namespace {

bool ToInt(const std::string& text, int low, int high, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && out >= low &&
           out <= high;
}

bool IsPrefix(const std::string& text) {
    int parts = 0;
    std::size_t pos = 0;
    while (true) {
        std::size_t end = text.find('.', pos);
        std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        int v = 0;
        if (part.size() > 3 || !ToInt(part, 0, 255, v))
            return false;
        ++parts;
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return parts == 3;
}

}  // namespace

std::string SimUsage() {
    return "Usage: tokasim [options]\n"
           "Simulates Toka 4700, 4700 Klima and 2700 controllers and the 24-channel gateway on loopback.\n\n"
           "  --plant FILE         plant description, one controller per line:\n"
           "                       <installation> <4700|4700klima|2700> <direct|gateway> [key=value ...]\n"
           "                       keys: variant chamber core humidity mode program batch product\n"
           "  --controller LINE    one controller, same form; commas may replace blanks (repeatable)\n"
           "  --network A.B.C      loopback prefix of the controllers (default 127.0.48)\n"
           "  --port-base N        port of installation 1 (default 65000; gateway at N + 24)\n"
           "  --time-scale F       program seconds per real second (default 1; 60 = a minute a second)\n"
           "  --control PORT       also take command lines as UDP datagrams on 127.0.0.1:PORT\n"
           "  --no-stdin           do not read command lines from standard input\n"
           "  --write-table FILE   write the matching installation table (SysParameter.dat) and exit\n"
           "  --help               show this text\n\n" +
           ControlHelp() + "\n";
}

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    SimOptions o;
    std::vector<ControllerDef> controllers;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        auto take = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size())
                return error = arg + " needs a value", false;
            value = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--write-table") {
            if (!take())
                return false;
            o.writeTable = value;
        } else if (arg == "--no-stdin") {
            o.readStdin = false;
        } else if (arg == "--plant") {
            if (!take() || !LoadPlantDescription(value, controllers, error))
                return false;
        } else if (arg == "--controller") {
            if (!take())
                return false;
            ControllerDef def;
            if (!ParseControllerDef(value, def, error))
                return error = "--controller " + value + ": " + error, false;
            controllers.push_back(def);
        } else if (arg == "--network") {
            if (!take())
                return false;
            if (!IsPrefix(value) || value.rfind("127.", 0) != 0) {
                return error = "--network needs a loopback prefix 127.B.C, not '" + value + "'", false;
            }
            o.plant.network = value;
        } else if (arg == "--port-base") {
            if (!take() || !ToInt(value, 1, 65535 - 24, o.plant.portBase)) {
                return error = "--port-base needs a number 1..65511", false;
            }
        } else if (arg == "--time-scale") {
            if (!take())
                return false;
            try {
                std::size_t used = 0;
                o.plant.timeScale = std::stod(value, &used);
                if (used != value.size() || o.plant.timeScale < 0 || o.plant.timeScale > 100000)
                    throw 0;
            } catch (...) {
                return error = "--time-scale needs a number 0..100000", false;
            }
        } else if (arg == "--control") {
            int port = 0;
            if (!take() || !ToInt(value, 1, 65535, port))
                return error = "--control needs a port 1..65535", false;
            o.controlPort = port;
        } else {
            return error = "unknown argument '" + args[i] + "' (see --help)", false;
        }
    }
    if (!o.help && !CheckPlant(controllers, error))
        return false;
    o.plant.controllers = std::move(controllers);
    out = std::move(o);
    return true;
}

}  // namespace kalvent
