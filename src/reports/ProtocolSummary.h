#pragma once

#include <optional>
#include <string>

#include "reports/BatchData.h"

namespace kalvent {

// One protocol as the protocol database lists it. Times are "YYYY-MM-DD hh:mm:ss" local time, so
// that they sort and compare as text in any database; empty when the protocol does not tell.
struct ProtocolSummary {
    int installation = 0;
    std::string file;  // relative to the data root, '/'-separated, UTF-8
    std::optional<int> batchCounter;
    std::optional<long long> batch;
    std::optional<long long> product;
    std::optional<int> program;
    std::string programName;  // UTF-8, control characters as '?'
    std::string start;
    std::string end;  // the start plus the last data line's Minute; empty without data lines
    int dataLines = 0;
    std::optional<int> coreMax;
};

// The figures of a protocol read with the report's rules: a line that cannot be used counts for
// nothing, a head field that cannot be read stays empty.
ProtocolSummary SummarizeBatch(int installation, const std::string& file, const BatchData& batch);

// "2026-12-31 23:30:00".
std::string SortableTime(const LocalTime& t);

// The tab-separated line of `kalventctl db find`: file, installation, batch, product, program,
// start, end, data lines, highest core temperature; an unknown value is an empty field. Control
// characters in the file name become '?', so every protocol stays one line of nine fields.
std::string SummaryLine(const ProtocolSummary& s);

}  // namespace kalvent
