/*
 * Turns a batch and its computed figures into the ordered key/value list that makes up a report.
 * ReportLines only formats: the figures arrive finished in BatchFigures, and the one value derived
 * here is the end time, which AddMinutes works out from the start and the duration. The order in
 * which pairs are appended is the order shown, and some pairs appear only when criteria or
 * unusable lines exist.
 */
#include "reports/ReportLines.h"

#include <fmt/format.h>

namespace kalvent {

namespace {

bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month above 12 wraps round, so 13 is read as January.
    return m == 2 && Leap(y) ? 29 : kDays[(m - 1) % 12];
}

template <typename T>
std::string Or(const std::optional<T>& value, const std::string& none = "-") {
    return value ? fmt::format("{}", *value) : none;
}

// Whole degrees Celsius stay whole; Fahrenheit gets the decimal the conversion brings.
std::string Temperature(double celsius, bool fahrenheit) {
    // {:g} drops trailing zeros: 72.0 gives "72" and 72.5 stays "72.5", while 72 °C in Fahrenheit
    // gives "161.6".
    return fahrenheit ? fmt::format("{:.1f}", ToFahrenheit(celsius)) : fmt::format("{:g}", celsius);
}

}  // namespace

std::string FormatTime(const LocalTime& t) {
    return fmt::format("{:02}.{:02}.{:04} {:02}:{:02}:{:02}", t.day, t.month, t.year, t.hour, t.minute,
                       t.second);
}

// Splits the sum into whole days and a minute of the day, then steps the date one day at a time so
// that month ends, leap days and the turn of the year come out right. 31.12.2026 23:30 plus 45
// gives 1455 minutes, that is one day and 15 minutes: 01.01.2027 00:15. The seconds are carried
// over unchanged. The loop only moves forward, so minutes is meant to be zero or more.
LocalTime AddMinutes(const LocalTime& t, long long minutes) {
    LocalTime r = t;
    long long total = r.hour * 60LL + r.minute + minutes;
    long long days = total / 1440;
    total %= 1440;
    r.hour = static_cast<int>(total / 60);
    r.minute = static_cast<int>(total % 60);
    for (; days > 0; --days) {
        if (++r.day > DaysIn(r.year, r.month)) {
            r.day = 1;
            if (++r.month > 12) {
                r.month = 1;
                ++r.year;
            }
        }
    }
    return r;
}

std::vector<ReportLine> ReportLines(const BatchData& batch, const BatchFigures& f, bool fahrenheit) {
    const BatchHead& h = batch.head;
    std::vector<ReportLine> lines{
        {"installation", Or(h.installation) + (h.typeName.empty() ? "" : " " + h.typeName)},
        {"program", Or(h.programNumber)},
        {"program_name", h.programName},
        {"batch", Or(h.batchNumber)},
        {"product", Or(h.productNumber)},
        {"batch_counter", Or(h.batchCounter)},
        {"start", h.start ? FormatTime(*h.start) : "-"},
        // The protocol has no end line: the last data line's Minute after the start.
        {"end", h.start && f.dataLines > 0 ? FormatTime(AddMinutes(*h.start, f.durationMinutes)) : "-"},
        {"duration_minutes", std::to_string(f.durationMinutes)},
        {"unit", fahrenheit ? "°F" : "°C"},
        {"data_lines", std::to_string(f.dataLines)},
        {"core_max", f.coreMax ? Temperature(*f.coreMax, fahrenheit) : "-"},
    };
    // The target and hold time are left out without criteria, whereas minutes_at_target keeps its
    // line and shows "-".
    if (f.criteria) {
        lines.push_back({"core_target", Temperature(f.criteria->coreTargetC, fahrenheit)});
        lines.push_back({"hold_minutes", std::to_string(f.criteria->holdMinutes)});
    }
    lines.push_back({"minutes_at_target", f.criteria ? std::to_string(f.minutesAtTarget) : "-"});
    // Without criteria the line names Tref 70 and z 10, which has to agree with what
    // ComputeFigures uses for pValue in that case. In Fahrenheit these two read "Tref 158.0 z
    // 18.0".
    const double tref = f.criteria ? f.criteria->trefC : 70.0;
    const double z = f.criteria ? f.criteria->zC : 10.0;
    lines.push_back({"p_value", fmt::format("{:.1f}", f.pValue)});
    // Tref and z are differences of temperature in the P formula; z in Fahrenheit scales by 1.8.
    lines.push_back(
        {"p_reference", fmt::format("Tref {} z {}", Temperature(tref, fahrenheit),
                                    fahrenheit ? fmt::format("{:.1f}", z * 1.8) : fmt::format("{:g}", z))});
    if (f.criteria && f.criteria->pMin)
        lines.push_back({"p_min", fmt::format("{:g}", *f.criteria->pMin)});
    // Minutes missing, and in how many places.
    lines.push_back({"gaps", std::to_string(f.gapMinutes)});
    lines.push_back({"gap_count", std::to_string(f.gaps)});
    lines.push_back({"unusable_lines", std::to_string(f.unusableLines)});
    // A damaged file could name thousands of lines; the first few show what is wrong.
    constexpr std::size_t kNamed = 10;
    for (std::size_t k = 0; k < batch.unusable.size() && k < kNamed; ++k)
        lines.push_back({"unusable", batch.unusable[k]});
    // With 13 unusable lines, ten are named and this line says "and 3 lines more".
    if (batch.unusable.size() > kNamed)
        lines.push_back({"unusable", fmt::format("and {} lines more", batch.unusable.size() - kNamed)});
    lines.push_back({"verdict", VerdictText(f.verdict)});
    return lines;
}

}  // namespace kalvent
