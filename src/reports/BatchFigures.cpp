#include "reports/BatchFigures.h"

#include <algorithm>
#include <cmath>

namespace kalvent {

namespace {

// The recorder writes about one data line per minute of the running program.
constexpr double kMinutesPerLine = 1.0;

}  // namespace

const char* VerdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::Met:
            return "erfüllt";
        case Verdict::NotMet:
            return "nicht erfüllt";
        case Verdict::NoCriteria:
            break;
    }
    return "keine Kriterien";
}

double ToFahrenheit(double celsius) {
    return celsius * 1.8 + 32;
}

BatchFigures ComputeFigures(const BatchData& batch, const CriteriaTable& criteria) {
    BatchFigures f;
    if (batch.head.programNumber) {
        if (const ProgramCriteria* c = criteria.Find(*batch.head.programNumber))
            f.criteria = *c;
    }
    const double tref = f.criteria ? f.criteria->trefC : 70.0;
    const double z = f.criteria ? f.criteria->zC : 10.0;
    f.dataLines = static_cast<int>(batch.samples.size());
    f.unusableLines = static_cast<int>(batch.unusable.size());
    std::optional<long long> previous;
    for (const BatchSample& s : batch.samples) {
        // Minutes start at 1: a first line with a higher Minute lost the lines before it.
        const long long missing = previous ? s.minute - *previous - 1 : s.minute - 1;
        if (missing > 0) {
            f.gapMinutes += missing;
            ++f.gaps;
        }
        previous = s.minute;
        f.coreMax = std::max(f.coreMax.value_or(s.coreActual), s.coreActual);
        // One recorded minute per data line. A gap earns nothing: one hot line after an hour
        // without lines says nothing of the hour, and crediting it could pass a batch on heat
        // that nobody measured.
        f.pValue += std::pow(10.0, (s.coreActual - tref) / z) * kMinutesPerLine;
        if (f.criteria && s.coreActual >= f.criteria->coreTargetC)
            ++f.minutesAtTarget;
    }
    f.durationMinutes = previous.value_or(0);
    f.verdict = Judge(f);
    return f;
}

Verdict Judge(const BatchFigures& f) {
    if (!f.criteria)
        return Verdict::NoCriteria;
    const bool held = f.minutesAtTarget >= f.criteria->holdMinutes;
    const bool reached = !f.criteria->pMin || f.pValue >= *f.criteria->pMin;
    // Without a single usable data line nothing was shown to be heated, whatever the criteria.
    return held && reached && f.dataLines > 0 ? Verdict::Met : Verdict::NotMet;
}

}  // namespace kalvent
