/*
 * Turns text into checked controller definitions. LoadPlantDescription reads a file and hands its
 * text to ParsePlantDescription, which passes each line with content to ParseControllerDef; that
 * splits the line into words, reads the three fixed ones and gives the rest to ApplyKey. Each
 * level builds its result aside and hands it over only on success, while errors gain the line
 * number and then the file name on the way up. CheckPlant comes last, once definitions from all
 * sources are in one list.
 */
#include "sim/PlantDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "core/ControllerProtocol.h"
#include "platform/FileIo.h"

namespace kalvent {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A '#' ends the line even in the middle of a word, and a run of separators gives no empty words:
// "3, 2700,gateway # x" yields "3", "2700" and "gateway".
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    for (char c : line) {
        if (c == '#')
            break;
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!current.empty())
                words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before the next word
            // is collected.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        words.push_back(std::move(current));
    return words;
}

// Accepts decimal, or hex after 0x, and only if the whole text is used: "0x20" gives 32, while
// "12a" fails. A bare "0x" is too short for the prefix test and fails as decimal at the x. The
// range is checked after out is written, so out counts only when the result is true.
bool ParseInt(std::string_view text, long long low, long long high, long long& out) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= low && out <= high;
}

// std::stod throws when there is no number or it does not fit, which ends here as false. Comparing
// the used length rejects trailing text such as "25C", and a NaN fails the range comparisons.
bool ParseNumber(const std::string& text, double low, double high, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= low && out <= high;
    } catch (...) {
        return false;
    }
}

// Case does not matter and a leading "toka" is dropped, so "Toka4700K" is read as "4700k". An
// unknown word leaves model unchanged.
bool ParseModel(const std::string& word, SimModel& model) {
    std::string w = Lower(word);
    if (w.rfind("toka", 0) == 0)
        w = w.substr(4);
    if (w == "4700") {
        model = SimModel::Toka4700;
    } else if (w == "4700klima" || w == "4700k" || w == "klima") {
        model = SimModel::Toka4700Klima;
    } else if (w == "2700") {
        model = SimModel::Toka2700;
    } else {
        return false;
    }
    return true;
}

// Applies one key to def; the key must already be in lower case. The failing returns use the comma
// operator: error is assigned first, then false is returned. A key given twice is no error, the
// later value wins.
bool ApplyKey(const std::string& key, const std::string& value, ControllerDef& def, bool& variantGiven,
              std::string& error) {
    long long n = 0;
    double d = 0;
    if (key == "variant") {
        if (!ParseInt(value, 0, 255, n))
            return error = "variant must be 0..255, not '" + value + "'", false;
        def.variant = static_cast<std::uint8_t>(n);
        // Remembered so that ParseControllerDef compares variant and model only when the line
        // itself names a variant.
        variantGiven = true;
    } else if (key == "chamber" || key == "core") {
        if (!ParseNumber(value, -50, 300, d))
            return error = key + " must be a temperature -50..300", false;
        (key == "chamber" ? def.chamber : def.core) = d;
    } else if (key == "humidity") {
        if (!ParseNumber(value, 0, 100, d))
            return error = "humidity must be 0..100", false;
        def.humidity = d;
    } else if (key == "mode") {
        if (!ParseInt(value, 0, 255, n))
            return error = "mode must be 0..255 (e.g. 0x20)", false;
        def.operatingMode = static_cast<std::uint8_t>(n);
    } else if (key == "program") {
        if (!ParseInt(value, 0, 99, n))
            return error = "program must be 0..99", false;
        def.program = static_cast<int>(n);
    } else if (key == "batch" || key == "product") {
        if (!ParseInt(value, 0, 2147483647LL, n))
            return error = key + " must be 0..2147483647", false;
        (key == "batch" ? def.batch : def.product) = static_cast<std::int32_t>(n);
    } else {
        return error = "unknown key '" + key + "'", false;
    }
    return true;
}

}  // namespace

bool ParseControllerDef(std::string_view line, ControllerDef& out, std::string& error) {
    std::vector<std::string> words = Words(line);
    if (words.size() < 3) {
        error = "expected '<installation> <4700|4700klima|2700> <direct|gateway> [key=value ...]'";
        return false;
    }
    ControllerDef def;
    long long n = 0;
    if (!ParseInt(words[0], 1, 24, n)) {
        error = "installation must be 1..24, not '" + words[0] + "'";
        return false;
    }
    def.installation = static_cast<int>(n);
    if (!ParseModel(words[1], def.model)) {
        error = "unknown model '" + words[1] + "' (4700, 4700klima or 2700)";
        return false;
    }
    std::string reach = Lower(words[2]);
    if (reach == "direct") {
        def.reach = SimReach::Direct;
    } else if (reach == "gateway") {
        def.reach = SimReach::Gateway;
    } else {
        error = "reach must be 'direct' or 'gateway', not '" + words[2] + "'";
        return false;
    }
    // Set before the keys are read, so that a variant key replaces the model's default and not the
    // other way round.
    def.variant = DefaultVariant(def.model);
    bool variantGiven = false;
    for (std::size_t k = 3; k < words.size(); ++k) {
        std::size_t eq = words[k].find('=');
        // A missing '=' and an empty key are both refused. An empty value passes here and is left
        // to ApplyKey, whose number parsers reject it.
        if (eq == std::string::npos || eq == 0) {
            error = "expected key=value, not '" + words[k] + "'";
            return false;
        }
        if (!ApplyKey(Lower(words[k].substr(0, eq)), words[k].substr(eq + 1), def, variantGiven, error)) {
            return false;
        }
    }
    // The PC tells the two program layouts apart by variant 5 alone, so a model and a variant
    // that contradict each other would make every transfer go wrong.
    if (variantGiven && def.Toka2700() != IsToka2700(def.variant)) {
        error = def.Toka2700() ? "a Toka 2700 reports variant 5" : "variant 5 is reserved for the Toka 2700";
        return false;
    }
    // Written only now, so a line that fails leaves the caller's definition as it was.
    out = def;
    return true;
}

bool ParsePlantDescription(std::string_view text, std::vector<ControllerDef>& out, std::string& error) {
    std::vector<ControllerDef> plant;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank and comment-only lines are skipped after they were counted, so the number in an
        // error matches the line in the file.
        if (Words(line).empty())
            continue;
        ControllerDef def;
        std::string why;
        if (!ParseControllerDef(line, def, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // Finds duplicates within this text only; entries that out already holds are not compared
        // here, which is left to CheckPlant.
        for (const auto& other : plant) {
            if (other.installation == def.installation) {
                error = "line " + std::to_string(number) + ": installation " +
                        std::to_string(def.installation) + " is described twice";
                return false;
            }
        }
        plant.push_back(def);
    }
    // Appends instead of replacing, so several descriptions can be collected in one list. An error
    // on any line returns earlier and adds nothing.
    out.insert(out.end(), plant.begin(), plant.end());
    return true;
}

bool LoadPlantDescription(const std::filesystem::path& file, std::vector<ControllerDef>& out,
                          std::string& error) {
    // A plant of 24 controllers is described in a few kilobytes.
    constexpr std::size_t kMaxDescriptionBytes = 1024 * 1024;
    std::vector<std::byte> bytes;
    // Asking for one byte more than the limit tells a file of exactly the limit, which is
    // accepted, from a larger one, which is refused instead of being cut off unnoticed.
    if (ReadFilePrefix(file, kMaxDescriptionBytes + 1, bytes) != ReadStatus::Ok ||
        bytes.size() > kMaxDescriptionBytes) {
        error = "cannot read plant description " + file.string();
        return false;
    }
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ParsePlantDescription(text, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

// Compares each pair once, regardless of where the entries came from. This catches an installation
// given in two separate descriptions, which ParsePlantDescription cannot see.
bool CheckPlant(const std::vector<ControllerDef>& plant, std::string& error) {
    if (plant.empty()) {
        error = "no controllers: give --plant FILE or --controller LINE";
        return false;
    }
    for (std::size_t a = 0; a < plant.size(); ++a) {
        for (std::size_t b = a + 1; b < plant.size(); ++b) {
            if (plant[a].installation == plant[b].installation) {
                error = "installation " + std::to_string(plant[a].installation) + " is described twice";
                return false;
            }
        }
    }
    return true;
}

}  // namespace kalvent
