#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reports/BatchFigures.h"

namespace kalvent {

// The report's head and figures as key/value pairs (UTF-8), in the order a report shows them:
// the command line prints them as "key: value", the printed report lists them. Temperatures in
// degrees Fahrenheit when asked, otherwise Celsius as the protocol holds them; P and minutes do
// not depend on the unit.
using ReportLine = std::pair<std::string, std::string>;
std::vector<ReportLine> ReportLines(const BatchData& batch, const BatchFigures& figures, bool fahrenheit);

// "12.12.2026 10:15:00"; the end is the start plus the minutes given.
std::string FormatTime(const LocalTime& t);
LocalTime AddMinutes(const LocalTime& t, long long minutes);

}  // namespace kalvent
