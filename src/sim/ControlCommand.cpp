/*
 * Turns a line of text into calls on the simulated plant and answers in text.
 * ExecuteControlCommand splits the line into words, deals first with the verbs that name no
 * installation, then resolves the second word to a list of targets and tries the remaining verbs
 * in turn. A known verb with the wrong number of words matches none of the branches and ends at
 * the last error line. Numbers are checked against their range before the plant sees them.
 */
#include "sim/ControlCommand.h"

#include <fmt/format.h>
#include <charconv>
#include <sstream>
#include <vector>

#include "sim/SimPlant.h"

namespace kalvent {

namespace {

// The whole text must be a number within low..high. "0x20" loses its prefix and is read in base 16
// as 32; "12a" fails because parsing stops before the end. A number out of range is still left in
// out, so use out only after true.
bool ToInt(const std::string& text, long long low, long long high, long long& out) {
    int base = 10;
    std::string_view t = text;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out, base);
    return !t.empty() && ec == std::errc() && ptr == t.data() + t.size() && out >= low && out <= high;
}

// stod throws on text without a number and on overflow, which the catch turns into false. "0.5x"
// fails because only 3 of its 4 characters are used, and NaN fails the range comparisons.
bool ToDouble(const std::string& text, double low, double high, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= low && out <= high;
    } catch (...) {
        return false;
    }
}

// The result says whether the word was understood, not whether it means on; the comma expressions
// set out and then yield true.
bool OnOff(const std::string& text, bool& out) {
    if (text == "on" || text == "1")
        return out = true, true;
    if (text == "off" || text == "0")
        return out = false, true;
    return false;
}

// Temperatures are held in hundredths and humidity in tenths: 2150 is printed as 21.50, 455 as
// 45.5.
std::string StatusLine(const SimPlant& plant, int installation) {
    auto s = plant.Status(installation);
    if (!s)
        return "error: installation " + std::to_string(installation) + " is not in the plant";
    FaultSettings f = plant.Faults(installation);
    return fmt::format(
        "installation={} state={} program={} step={} function={} mode=0x{:02X} chamber={:.2f} core={:.2f} "
        "humidity={:.1f} time={}:{:02}:{:02} wait={}:{:02}:{:02} batch={} requests={} answers={}{}",
        installation, s->programState, s->programNumber, s->stepNumber, s->stepFunction, s->operatingMode,
        s->analogValue[0] / 100.0, s->analogValue[2] / 100.0, s->humidity / 10.0, s->stepHours,
        s->stepMinutes, s->stepSeconds, s->waitHours, s->waitMinutes, s->waitSeconds, s->batchNumber,
        plant.RequestCount(installation), plant.AnswerCount(installation), f.silent ? " silent" : "");
}

}  // namespace

std::string ControlHelp() {
    return "commands: start N P | stop N | mode N M | silent N | resume N | drop N P | delay N MS | "
           "wronghead N on|off | truncate N LEN|off | otherport N on|off | clear N | status N | list | "
           "timescale F | help  (N = installation 1..24, or 'all' for fault commands)";
}

std::string ExecuteControlCommand(SimPlant& plant, std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> w;
    for (std::string word; in >> word;)
        w.push_back(word);
    if (w.empty())
        return "error: empty command";
    const std::string& verb = w[0];
    // The count includes the verb: "start 3 12" is three words.
    auto need = [&](std::size_t n) { return w.size() == n; };

    if (verb == "help")
        return "ok " + ControlHelp();
    if (verb == "list" && need(1)) {
        std::string out = "ok";
        for (int n : plant.Installations())
            out += "\n" + StatusLine(plant, n);
        return out;
    }
    if (verb == "timescale" && need(2)) {
        double f = 0;
        if (!ToDouble(w[1], 0, 100000, f))
            return "error: time scale must be 0..100000";
        plant.SetTimeScale(f);
        return "ok";
    }
    if (w.size() < 2)
        return "error: unknown or incomplete command '" + std::string(line) + "' (try help)";

    std::vector<int> targets;
    // Used twice: first for the installation number, then, once targets is filled, for the value
    // of the verb.
    long long n = 0;
    if (w[1] == "all") {
        targets = plant.Installations();
    } else if (ToInt(w[1], 1, 24, n)) {
        if (!plant.Has(static_cast<int>(n)))
            return "error: installation " + w[1] + " is not in the plant";
        targets.push_back(static_cast<int>(n));
    } else {
        return "error: installation must be 1..24 or all, not '" + w[1] + "'";
    }
    std::string error;
    // "all" passes here only when the plant has exactly one installation; the same holds for
    // start.
    if (verb == "status" && need(2) && targets.size() == 1)
        return "ok " + StatusLine(plant, targets[0]);
    if (verb == "start" && need(3) && targets.size() == 1) {
        if (!ToInt(w[2], 0, 99, n))
            return "error: program must be 0..99";
        if (!plant.StartProgram(targets[0], static_cast<int>(n), error))
            return "error: " + error;
        return "ok";
    }
    if (verb == "stop" && need(2)) {
        for (int t : targets)
            plant.StopProgram(t, error);
        return "ok";
    }
    if (verb == "mode" && need(3)) {
        if (!ToInt(w[2], 0, 255, n))
            return "error: mode must be 0..255 (e.g. 0x20)";
        for (int t : targets)
            plant.SetOperatingMode(t, static_cast<std::uint8_t>(n), error);
        return "ok";
    }

    // Fault commands change one setting and keep the others.
    auto change = [&](auto apply) {
        // Reading the settings first is what keeps them: "delay 3 500" after "silent 3" writes
        // back both.
        for (int t : targets) {
            FaultSettings f = plant.Faults(t);
            apply(f);
            plant.SetFaults(t, f, error);
        }
        return std::string("ok");
    };
    bool flag = false;
    double d = 0;
    if (verb == "silent" && need(2))
        return change([](FaultSettings& f) { f.silent = true; });
    if (verb == "resume" && need(2))
        return change([](FaultSettings& f) { f.silent = false; });
    // Puts every fault setting back to its default, whereas resume lifts only the silence.
    if (verb == "clear" && need(2))
        return change([](FaultSettings& f) { f = {}; });
    if (verb == "drop" && need(3)) {
        if (!ToDouble(w[2], 0, 1, d))
            return "error: drop probability must be 0..1";
        return change([d](FaultSettings& f) { f.dropProbability = d; });
    }
    if (verb == "delay" && need(3)) {
        if (!ToInt(w[2], 0, 60000, n))
            return "error: delay must be 0..60000 ms";
        return change([n](FaultSettings& f) { f.delayMs = static_cast<int>(n); });
    }
    if (verb == "wronghead" && need(3)) {
        if (!OnOff(w[2], flag))
            return "error: wronghead takes on or off";
        return change([flag](FaultSettings& f) { f.wrongHead = flag; });
    }
    if (verb == "otherport" && need(3)) {
        if (!OnOff(w[2], flag))
            return "error: otherport takes on or off";
        return change([flag](FaultSettings& f) { f.otherPort = flag; });
    }
    if (verb == "truncate" && need(3)) {
        // Tested before the number, as "off" is none. The -1 it stores can't be typed as a length,
        // and 0 is a length of its own.
        if (w[2] == "off")
            return change([](FaultSettings& f) { f.truncateTo = -1; });
        if (!ToInt(w[2], 0, 1024, n))
            return "error: truncate takes a length 0..1024 or off";
        return change([n](FaultSettings& f) { f.truncateTo = static_cast<int>(n); });
    }
    // Also reached by "start all 5" when the plant has several installations.
    return "error: unknown or incomplete command '" + std::string(line) + "' (try help)";
}

}  // namespace kalvent
