/*
 * Condenses one parsed batch into the flat record the protocol database lists, and prints such a
 * record as one line. SummarizeBatch copies the head fields, takes counts and duration from
 * ComputeFigures and builds both times with SortableTime. SummaryLine works from the finished
 * record alone.
 */
#include "reports/ProtocolSummary.h"

#include <fmt/format.h>

#include "core/TextCodec.h"
#include "reports/BatchFigures.h"
#include "reports/ReportLines.h"

namespace kalvent {

namespace {

template <typename T>
std::string Field(const std::optional<T>& value) {
    return value ? fmt::format("{}", *value) : std::string();
}

}  // namespace

std::string SortableTime(const LocalTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

ProtocolSummary SummarizeBatch(int installation, const std::string& file, const BatchData& batch) {
    // No verdict or target figure is taken over, so an empty criteria table will do.
    const BatchFigures f = ComputeFigures(batch, CriteriaTable{});
    const BatchHead& h = batch.head;
    ProtocolSummary s;
    s.installation = installation;
    s.file = file;
    s.batchCounter = h.batchCounter;
    s.batch = h.batchNumber;
    s.product = h.productNumber;
    s.program = h.programNumber;
    // A damaged head may hold control bytes; a zero byte is no text to a database.
    std::string name = h.programName;
    for (char& c : name) {
        // Without the cast, a Latin-1 letter such as 0xFC would be negative where char is signed,
        // and would be replaced too.
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    }
    s.programName = ToUtf8(FromLatin1(name));
    if (h.start) {
        s.start = SortableTime(*h.start);
        // The end needs a start and at least one data line: 23:30 with 45 minutes ends at 00:15 on
        // the next day.
        if (f.dataLines > 0)
            s.end = SortableTime(AddMinutes(*h.start, f.durationMinutes));
    }
    s.dataLines = f.dataLines;
    s.coreMax = f.coreMax;
    return s;
}

std::string SummaryLine(const ProtocolSummary& s) {
    std::string file = s.file;
    for (char& c : file) {
        // Tab and line feed fall under this test, so a name cannot add fields or lines; the bytes
        // of multi-byte UTF-8 characters are 0x80 or more and stay as they are.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}", file, s.installation, Field(s.batch),
                       Field(s.product), Field(s.program), s.start, s.end, s.dataLines, Field(s.coreMax));
}

}  // namespace kalvent
