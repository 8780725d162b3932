/*
 * Writes an alarm request as one line of fields and reads such a line back, and converts typed
 * hours to milliseconds. Reading checks the form step by step, from the action word through the
 * number of fields to the single values, and fills the result only at the end. The line carries
 * whole seconds while the request holds milliseconds.
 */
#include "alarms/AlarmRequest.h"

#include <cmath>
#include <vector>

#include "alarms/FieldLine.h"
#include "alarms/NumberText.h"

namespace kalvent {

namespace {

// ack, id, who, level, note; a shelving has its seconds before the reason.
constexpr std::size_t kAcknowledgeFields = 5;
constexpr std::size_t kShelveFields = kAcknowledgeFields + 1;
constexpr std::string_view kAcknowledge = "ack";
constexpr std::string_view kShelve = "shelve";
constexpr long long kMsPerSecond = 1000;
constexpr double kMsPerHour = 60.0 * 60 * 1000;
// Bounds the level a line may claim, which also makes the later cast to int lossless.
constexpr int kHighestLevel = 10;

}  // namespace

std::string FormatAlarmRequest(const AlarmRequest& r) {
    std::vector<std::string> fields{std::string(r.action == AlarmAction::Shelve ? kShelve : kAcknowledge),
                                    std::to_string(r.id), r.by.who, std::to_string(r.by.level)};
    // The division drops parts of a second: 5400500 ms is written as 5400. A time of 0 stays 0 and
    // reaches the alarm list, which refuses it.
    if (r.action == AlarmAction::Shelve)
        fields.push_back(std::to_string(r.shelveMs / kMsPerSecond));
    fields.push_back(r.text);
    return JoinFields(fields);
}

bool ParseAlarmRequest(std::string_view line, AlarmRequest& out, std::string& error) {
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    const std::vector<std::string> f = SplitFields(line);
    const bool shelve = f[0] == kShelve;
    if (!shelve && f[0] != kAcknowledge) {
        error = "alarm request: '" + f[0] + "' is neither ack nor shelve";
        return false;
    }
    // The count must match exactly, and it has to be checked before the fixed indexes below are
    // read; f[4] is the note in one form and the seconds in the other.
    if (f.size() != (shelve ? kShelveFields : kAcknowledgeFields)) {
        error = "alarm request: " + f[0] + " takes " +
                std::to_string(shelve ? kShelveFields : kAcknowledgeFields) + " fields, not " +
                std::to_string(f.size());
        return false;
    }
    const auto id = WholeNumber(f[1], 1, kLargestAlarmId);
    const auto level = WholeNumber(f[3], 0, kHighestLevel);
    // 0 to 28800 seconds. An acknowledgement has no such field and gets 0, so the check below
    // passes for it.
    const auto seconds =
        shelve ? WholeNumber(f[4], 0, kLongestShelvingMs / kMsPerSecond) : std::optional<long long>(0);
    if (!id || f[2].empty() || !level || !seconds) {
        error = "alarm request: " +
                std::string(!id                      ? "the alarm id"
                            : !level || f[2].empty() ? "the user"
                                                     : "the time") +
                " is not valid";
        return false;
    }
    // Nothing is written to out before this point, so a refused line leaves it as it was.
    out.action = shelve ? AlarmAction::Shelve : AlarmAction::Acknowledge;
    out.id = *id;
    out.by = {f[2], static_cast<int>(*level)};
    out.shelveMs = *seconds * kMsPerSecond;
    out.text = f.back();
    return true;
}

std::optional<long long> ShelvingHours(std::string_view hours) {
    const auto value = DecimalNumber(hours);
    if (!value)
        return std::nullopt;
    // The range is judged after rounding, so a time that rounds to 0 ms is refused too. "0.5"
    // gives 1800000.
    const auto ms = std::llround(*value * kMsPerHour);
    if (ms <= 0 || ms > kLongestShelvingMs)
        return std::nullopt;
    return ms;
}

}  // namespace kalvent
