/*
 * Turns a list of argument strings into program options without the command-line library. One loop
 * walks the arguments, takes the following one as the value where an option needs it, and stops at
 * the first error with a text for the user. Two helpers check numbers and model names before a
 * field is set, so a rejected value does not reach the options, though fields set by earlier
 * arguments keep their new values.
 */
#include "cli/ProgramOptions.h"

#include <algorithm>
#include <cctype>

namespace kalvent::cli {

namespace {

bool ParseInt(const std::string& text, int low, int high, int& value) {
    // At most six digits are let through, so std::stoi can neither throw nor overflow. A sign or a
    // blank is refused, while leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    value = std::stoi(text);
    // The value is stored even when it is out of range: "25" for 1..24 leaves 25 behind and
    // returns false. Callers use it after true only.
    return value >= low && value <= high;
}

bool ParseModel(std::string text, ModelFamily& model) {
    // Works on the by-value copy, so letter case does not matter and the caller's text stays as
    // typed for messages.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "4700") {
        model = ModelFamily::Toka4700;
    } else if (text == "4700klima") {
        model = ModelFamily::Toka4700Klima;
    } else if (text == "2700") {
        model = ModelFamily::Toka2700;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& out, std::string& error) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--fahrenheit") {
            out.fahrenheit = true;
            continue;
        }
        // A search from position 0 backwards can match at the start only, which makes this a
        // prefix test. A single dash does not count as an option.
        if (a.rfind("--", 0) != 0) {
            out.files.push_back(a);
            continue;
        }
        if (k + 1 >= args.size()) {
            error = "option " + a + " needs a value";
            return false;
        }
        // Steps past the value, so the loop does not see it again as an argument of its own. The
        // check above guarantees that it exists.
        const std::string& v = args[++k];
        int n = 0;
        if (a == "--model") {
            ModelFamily m{};
            if (!ParseModel(v, m)) {
                error = "--model must be 4700, 4700klima or 2700";
                return false;
            }
            out.model = m;
        } else if (a == "--type") {
            if (!ParseInt(v, 16, 23, n)) {
                error = "--type must be an installation type index 16..23";
                return false;
            }
            out.type = n;
        } else if (a == "--program") {
            if (!ParseInt(v, 0, 99, n)) {
                error = "--program must be 0..99";
                return false;
            }
            out.program = n;
        } else if (a == "--group") {
            if (!ParseInt(v, 0, 7, n)) {
                error = "--group must be 0..7";
                return false;
            }
            out.group = n;
        } else if (a == "--installation") {
            if (!ParseInt(v, 1, 24, n)) {
                error = "--installation must be 1..24";
                return false;
            }
            out.installation = n;
        } else if (a == "--out") {
            out.out = v;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace kalvent::cli
