/*
 * Reads a protocol back from disk into a RecordedRun and compares that with a controller's status,
 * to tell whether recording can go on in the same file. ReadRecordedRun takes the head through
 * ReadHead, then walks the data lines, and a single line it cannot read rejects the file.
 * ContinuesRun and UnrecordedLines set the result against PositionOf the status, so they need a
 * RecordedRun for which ReadRecordedRun returned true.
 */
#include "protocols/ProtocolResume.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

#include "protocols/ProtocolLine.h"
#include "protocols/ProtocolReader.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeadValueColumns = 7;
constexpr std::size_t kStepColumn = 1;
constexpr std::size_t kStepTimeColumn = 14;
constexpr std::string_view kBatchLabel = "Batch: ";
constexpr std::string_view kProductLabel = "\tProd.: ";

// The columns are views into line, so its text must outlive them. Empty columns are kept: "a\t\tb"
// gives "a", "" and "b", and an empty line gives one empty column.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return out;
        line.remove_prefix(tab + 1);
    }
}

// A whole decimal number, blanks before it allowed (the recorder right-aligns some columns).
template <typename T>
bool Number(std::string_view text, T& value) {
    // With nothing but blanks the search returns npos, which min turns into the text's length: the
    // text becomes empty and is refused below.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "%3d:%02d" of the step time.
bool StepTime(std::string_view text, int& minutes) {
    // "  1:05" gives 65. On false, minutes keeps its old value.
    const std::size_t colon = text.find(':');
    int hours = 0;
    int rest = 0;
    if (colon == std::string_view::npos || !Number(text.substr(0, colon), hours) ||
        !Number(text.substr(colon + 1), rest) || hours < 0 || rest < 0 || rest > 59)
        return false;
    minutes = hours * 60 + rest;
    return true;
}

// Values go into out as they are parsed, so a false return can leave it partly filled. The product
// number must be a number but is not kept.
bool ReadHead(const std::vector<std::string>& lines, int n, RecordedRun& out) {
    if (lines.size() < kProtocolHeadLines)
        return false;
    const auto values = Split(lines[1]);
    int installation = 0;
    if (values.size() != kHeadValueColumns || !Number(values[0], installation) || installation != n ||
        !Number(values[2], out.batchCounter) || !Number(values[5], out.programNumber))
        return false;
    std::string_view batch = lines[2];
    if (!batch.starts_with(kBatchLabel))
        return false;
    batch.remove_prefix(kBatchLabel.size());
    const std::size_t product = batch.find(kProductLabel);
    long long productNumber = 0;
    return product != std::string_view::npos && Number(batch.substr(0, product), out.batchNumber) &&
           Number(batch.substr(product + kProductLabel.size()), productNumber);
}

}  // namespace

RunPosition PositionOf(const StatusRecord& s) {
    return {s.stepNumber, s.stepHours * 60 + s.stepMinutes};
}

bool ReadRecordedRun(const fs::path& path, int n, RecordedRun& out) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec)))
        return false;
    ProtocolFileLines file;
    if (!ReadProtocolFile(path, file) || !file.lastLineComplete)
        return false;
    // Failures above leave the caller's out untouched, those below leave it reset or partly
    // filled.
    out = {};
    if (!ReadHead(file.lines, n, out))
        return false;
    for (std::size_t k = kProtocolHeadLines; k < file.lines.size(); ++k) {
        const std::string& line = file.lines[k];
        const auto minute = DataLineMinute(line, kPrintLineLimit);
        if (!minute)
            return false;
        const auto columns = Split(line);
        RunPosition at;
        if (!Number(columns[kStepColumn], at.step) || !StepTime(columns[kStepTimeColumn], at.minutes))
            return false;
        ++out.dataLines;
        out.lastMinute = *minute;
        out.last = at;
    }
    return true;
}

bool ContinuesRun(const RecordedRun& run, const StatusRecord& s) {
    // After a last line at step 3, minute 10, a status at step 3, minute 9 is refused, while step
    // 4, minute 0 continues the run. Without data lines the two numbers decide alone.
    return s.programNumber == run.programNumber && s.batchNumber == run.batchNumber &&
           (!run.last || PositionOf(s) >= *run.last);
}

long long UnrecordedLines(const RecordedRun& run, const StatusRecord& s) {
    const RunPosition now = PositionOf(s);
    // Lines of a step are written at its minutes 1, 2, ...: those before the present one are
    // missing, and in the last line's step only those after it.
    const int from = run.last && run.last->step == now.step ? run.last->minutes : 0;
    // Last line at minute 10 and now minute 14 of the same step: 14 - 10 - 1 = 3, for minutes 11
    // to 13. Still at minute 10 the sum is -1, hence the floor of 0.
    return std::max(0, now.minutes - from - 1);
}

}  // namespace kalvent
