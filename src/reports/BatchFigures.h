#pragma once

#include <optional>
#include <string>

#include "reports/BatchData.h"
#include "reports/Criteria.h"

namespace kalvent {

enum class Verdict { Met, NotMet, NoCriteria };

// "erfüllt", "nicht erfüllt", "keine Kriterien" (UTF-8).
const char* VerdictText(Verdict verdict);

// The figures that sign a batch off. Temperatures are degrees Celsius as the protocol holds them;
// the caller converts for display.
struct BatchFigures {
    int dataLines = 0;
    long long durationMinutes = 0;  // the last data line's Minute
    std::optional<int> coreMax;     // none without data lines
    // Data lines whose core stood at or above the target: each line is one recorded minute, the
    // minutes of a gap are not counted, because nobody knows what the core did then.
    int minutesAtTarget = 0;
    double pValue = 0;         // sum over the data lines of 10^((core - Tref) / z), one minute each
    long long gapMinutes = 0;  // Minutes missing between data lines (and before the first)
    int gaps = 0;              // how many gaps
    int unusableLines = 0;
    std::optional<ProgramCriteria> criteria;  // the program's line, when there is one
    Verdict verdict = Verdict::NoCriteria;
};

// Tref and z come from the criteria when there are any, else 70 and 10 degrees. Each data line's
// core temperature counts for one minute; the minutes of a gap (Minutes missing between lines)
// add nothing to P nor to the minutes at the target, they are only counted as gap minutes.
BatchFigures ComputeFigures(const BatchData& batch, const CriteriaTable& criteria);

// The verdict holds when the core stood at or above the target for at least the hold minutes
// and P reached P_MIN when one is given.
Verdict Judge(const BatchFigures& figures);

// Degrees Celsius as Fahrenheit, as the protocol display converts them.
double ToFahrenheit(double celsius);

}  // namespace kalvent
