#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/StatusRecord.h"

namespace kalvent {

// Where a controller's program stood: the step and the minutes of its step time. A program runs
// its steps in order and the step time only grows within a step, so a later position never
// compares less than an earlier one of the same run.
struct RunPosition {
    int step = 0;
    int minutes = 0;  // stepHours * 60 + stepMinutes
    auto operator<=>(const RunPosition&) const = default;
};

RunPosition PositionOf(const StatusRecord& status);

// What a batch protocol says about the run it records: the program and the controller's batch
// number from its head, and the position and Minute of its last data line.
struct RecordedRun {
    int batchCounter = 0;
    int programNumber = 0;
    std::int64_t batchNumber = 0;
    long long dataLines = 0;
    long long lastMinute = 0;         // 0 without data lines
    std::optional<RunPosition> last;  // none without data lines
};

// Reads the protocol the recorder wrote for installation n. False when it is no protocol that can
// be continued: no regular file (a symbolic link is not followed), a head that is not whole, a
// line behind the head that is no data line, or a last line without its line end (the next line
// would be glued onto it).
bool ReadRecordedRun(const std::filesystem::path& path, int installationNumber, RecordedRun& out);

// Whether the running program the status reports is the run the protocol records: the same
// program number and batch number, and a position not behind the last line's. A controller that
// keeps its batch number from one run to the next is told apart by the position alone: a new run
// starts again at its first step.
bool ContinuesRun(const RecordedRun& run, const StatusRecord& status);

// The data lines a continued protocol lacks before the line of the status's position: the step
// minutes that passed unrecorded (of the last line's step, or of the new step up to now). The
// minutes of a step that ended unrecorded are not known and not counted.
long long UnrecordedLines(const RecordedRun& run, const StatusRecord& status);

}  // namespace kalvent
