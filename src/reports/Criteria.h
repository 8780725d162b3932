#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvent {

// What a batch of one program must reach to be signed off: the core at or above the target for
// the hold minutes, and, when given, a pasteurisation value of at least pMin computed with the
// reference temperature and z value given (70 and 10 degrees Celsius otherwise).
struct ProgramCriteria {
    int program = 0;
    double coreTargetC = 0;
    int holdMinutes = 0;
    std::optional<double> pMin;
    double trefC = 70;
    double zC = 10;
};

// The criteria file, one line per program: PROGRAM CORE_TARGET_C HOLD_MINUTES [P_MIN [TREF_C Z_C]],
// blanks or tabs between, "#" starts a comment. A bad line is named in errors ("line N: why")
// and skipped; the other lines still count, so one typing error does not void every verdict.
struct CriteriaTable {
    std::map<int, ProgramCriteria> programs;
    std::vector<std::string> errors;

    const ProgramCriteria* Find(int program) const;
};

CriteriaTable ParseCriteria(std::string_view text);

// False when the file cannot be read; a missing file is no error for the caller to hide, it
// decides (the default file may well not exist).
bool ReadCriteriaFile(const std::filesystem::path& path, CriteriaTable& out);

}  // namespace kalvent
