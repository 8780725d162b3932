/*
 * Parses the criteria text into a table of programs and a list of errors. ParseCriteria cuts the
 * text into lines, drops comments, splits the rest into words and has ParseLine check them; a line
 * enters the table only when no reason against it was found. ReadCriteriaFile puts a size-limited
 * file read in front of this. Numbers must fill their word completely, so a typing error is
 * reported and not read as a shorter number.
 */
#include "reports/Criteria.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace kalvent {

namespace {

// The carriage return counts as a blank, so files with Windows line ends parse alike. The words
// are views into the line and must not outlive its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r'))
            ++k;
        const std::size_t start = k;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r')
            ++k;
        // Blanks at the end of a line leave k at start, which must not add an empty word.
        if (k > start)
            words.push_back(line.substr(start, k - start));
    }
    return words;
}

std::optional<double> Number(std::string_view word) {
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also accepts "inf" and "nan", hence the finite check. The decimal sign is a
    // point: "70,5" stops at the comma and is refused.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> Whole(std::string_view word) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // "30.0" is refused too, because the point is left over.
    if (ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Empty when the words make a valid line, otherwise why not.
std::string ParseLine(const std::vector<std::string_view>& w, ProgramCriteria& c) {
    // Five words are refused, since TREF_C and Z_C only come as a pair. Only the first problem of
    // a line is reported, and c may then be partly filled, so the caller must discard it.
    if (w.size() != 3 && w.size() != 4 && w.size() != 6)
        return "expected PROGRAM CORE_TARGET_C HOLD_MINUTES [P_MIN [TREF_C Z_C]]";
    const auto program = Whole(w[0]);
    // Programs 1..99 come from the store; 100 and 150 are the cleaning and single-step programs.
    if (!program || *program < 1 || *program > 255)
        return "program number '" + std::string(w[0]) + "' is not a number 1..255";
    c.program = *program;
    const auto target = Number(w[1]);
    if (!target || *target < -50 || *target > 300)
        return "core target '" + std::string(w[1]) + "' is not a temperature";
    c.coreTargetC = *target;
    const auto hold = Whole(w[2]);
    if (!hold || *hold < 0)
        return "hold minutes '" + std::string(w[2]) + "' is not a whole number of minutes";
    c.holdMinutes = *hold;
    // Without this word pMin stays empty, which differs from a given 0 only in that no P value is
    // asked for.
    if (w.size() >= 4) {
        const auto pMin = Number(w[3]);
        if (!pMin || *pMin < 0)
            return "P_MIN '" + std::string(w[3]) + "' is not a number of at least 0";
        c.pMin = pMin;
    }
    if (w.size() == 6) {
        const auto tref = Number(w[4]);
        const auto z = Number(w[5]);
        if (!tref)
            return "TREF_C '" + std::string(w[4]) + "' is not a temperature";
        // z is a divisor: 0 or less would make every P infinite or meaningless.
        if (!z || *z <= 0)
            return "Z_C '" + std::string(w[5]) + "' is not a number above 0";
        c.trefC = *tref;
        c.zC = *z;
    }
    return {};
}

}  // namespace

// The pointer leads into the map: it stays valid when other programs are added, but not beyond the
// table itself.
const ProgramCriteria* CriteriaTable::Find(int program) const {
    const auto it = programs.find(program);
    return it == programs.end() ? nullptr : &it->second;
}

CriteriaTable ParseCriteria(std::string_view text) {
    CriteriaTable table;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end is still parsed; the empty rest then ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the file.
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty())
            continue;
        ProgramCriteria c;
        std::string why = ParseLine(words, c);
        // Only accepted lines occupy a program number: after a faulty line for program 5, a later
        // valid one for 5 still counts.
        if (why.empty() && table.programs.count(c.program))
            why = "program " + std::to_string(c.program) + " is named twice; the first line holds";
        if (!why.empty())
            table.errors.push_back("line " + std::to_string(number) + ": " + why);
        else
            table.programs.emplace(c.program, c);
    }
    return table;
}

// Every failure returns before out is assigned, so the caller's table stays as it was.
bool ReadCriteriaFile(const std::filesystem::path& path, CriteriaTable& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // A criteria file holds a line per program; a larger file is no criteria file.
    constexpr std::size_t kLimit = 1 << 20;
    std::string text;
    char buf[4096];
    // The last block is usually short: read() then fails, yet gcount() still tells how much
    // arrived. A file of 5000 bytes comes as 4096 and 904, and the next read ends the loop with 0.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kLimit)
            return false;
    }
    // The loop ends the same way at the end of the file and on a read error; only bad() tells a
    // device error, where the text would be incomplete.
    if (in.bad())
        return false;
    out = ParseCriteria(text);
    return true;
}

}  // namespace kalvent
