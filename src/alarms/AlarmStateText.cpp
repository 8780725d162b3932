/*
 * Turns the alarm list into text and back, and saves what it can from a damaged text. The text is
 * a head line, the next id, one line for each alarm and an end line with their number. AlarmLine
 * and ReadAlarm mirror each other through the Field positions, so they must change together.
 * Reading drops a bad line and goes on; the end line's count then tells whether lines are missing
 * altogether.
 */
#include "alarms/AlarmStateText.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <set>

#include "alarms/AlarmRule.h"
#include "alarms/AlarmTime.h"
#include "alarms/AlarmWords.h"
#include "alarms/FieldLine.h"
#include "alarms/NumberText.h"
#include "core/InstallationTable.h"

namespace kalvent {

namespace {

// Compared as a whole line when reading: a text with any other head yields no alarms.
constexpr std::string_view kHead = "kalvent2 alarm states 1";
constexpr std::string_view kNext = "next";
constexpr std::string_view kAlarm = "alarm";
constexpr std::string_view kEnd = "end";

// The order is the file format, as each value is the position of a field in an alarm line. Adding,
// removing or moving one makes existing files unreadable or misread, and ReadAlarm rejects a line
// whose number of fields is not kFieldCount.
enum Field {
    kTag,
    kId,
    kState,
    kInstallation,
    kKind,
    kPriority,
    kCondition,
    kRaises,
    kUntoldRaises,
    kReturnTold,
    kRaisedAt,
    kAcknowledgedBy,
    kAcknowledgedAt,
    kNote,
    kShelvedBy,
    kShelvedUntil,
    kShelveReason,
    kRule,
    kSubject,
    kValue,
    kFieldCount
};

std::string Flag(bool on) {
    return on ? "1" : "0";
}

// Every line has all the fields; a time that does not apply is written as an empty one, such as
// kShelvedUntil for an alarm that is not shelved.
std::vector<std::string> AlarmLine(const Alarm& a) {
    std::vector<std::string> f(kFieldCount);
    f[kTag] = kAlarm;
    f[kId] = std::to_string(a.id);
    f[kState] = WordOf(a.state);
    f[kInstallation] = std::to_string(a.source.installation);
    f[kKind] = WordOf(a.kind);
    f[kPriority] = std::to_string(a.priority);
    f[kCondition] = Flag(a.conditionActive);
    f[kRaises] = std::to_string(a.raises);
    f[kUntoldRaises] = std::to_string(a.untoldRaises);
    f[kReturnTold] = Flag(a.returnTold);
    f[kRaisedAt] = WallText(a.raisedAt);
    f[kAcknowledgedBy] = a.acknowledgedBy;
    f[kAcknowledgedAt] = a.acknowledgedAt ? WallText(*a.acknowledgedAt) : "";
    f[kNote] = a.note;
    f[kShelvedBy] = a.shelvedBy;
    f[kShelvedUntil] = a.state == AlarmState::Shelved ? WallText(a.shelvedUntil) : "";
    f[kShelveReason] = a.shelveReason;
    f[kRule] = a.source.rule;
    f[kSubject] = a.source.subject;
    f[kValue] = a.value;
    return f;
}

// Leaves out untouched when nothing was parsed, so a rejected value does not replace a default.
template <typename T>
bool Take(std::optional<T> parsed, T& out) {
    if (parsed)
        out = *parsed;
    return parsed.has_value();
}

// highest must not exceed INT_MAX, or the cast could change the number.
bool TakeNumber(const std::string& text, long long lowest, long long highest, int& out) {
    const auto n = WholeNumber(text, lowest, highest);
    if (n)
        out = static_cast<int>(*n);
    return n.has_value();
}

bool TakeFlag(const std::string& text, bool& out) {
    out = text == "1";
    return text == "1" || text == "0";
}

// False when the fields are no listed alarm.
bool ReadAlarm(const std::vector<std::string>& f, Alarm& a) {
    if (f.size() != kFieldCount || f[kTag] != kAlarm)
        return false;
    // The chain stops at the first bad field and may leave the alarm half filled; the caller uses
    // it only on true. An alarm in state Normal is not a listed one, and one without a rule name
    // could not be matched to its source, so both are refused.
    bool ok =
        Take(WholeNumber(f[kId], 1, kLargestAlarmId), a.id) && Take(OfWord<AlarmState>(f[kState]), a.state) &&
        TakeNumber(f[kInstallation], kWholePlant, kInstallations, a.source.installation) &&
        Take(OfWord<AlarmKind>(f[kKind]), a.kind) &&
        TakeNumber(f[kPriority], kHighestPriority, kLowestPriority, a.priority) &&
        TakeFlag(f[kCondition], a.conditionActive) && TakeNumber(f[kRaises], 0, INT_MAX, a.raises) &&
        TakeNumber(f[kUntoldRaises], 0, INT_MAX, a.untoldRaises) && TakeFlag(f[kReturnTold], a.returnTold) &&
        Take(ParseWallText(f[kRaisedAt]), a.raisedAt) && a.state != AlarmState::Normal && !f[kRule].empty();
    // Empty means not acknowledged and is valid; a time that is present must parse.
    if (ok && !f[kAcknowledgedAt].empty()) {
        a.acknowledgedAt = ParseWallText(f[kAcknowledgedAt]);
        ok = a.acknowledgedAt.has_value();
    }
    // The end of shelving is required in this state only; in others the field is ignored.
    if (ok && a.state == AlarmState::Shelved)
        ok = Take(ParseWallText(f[kShelvedUntil]), a.shelvedUntil);
    a.acknowledgedBy = f[kAcknowledgedBy];
    a.note = f[kNote];
    a.shelvedBy = f[kShelvedBy];
    a.shelveReason = f[kShelveReason];
    a.source.rule = f[kRule];
    a.source.subject = f[kSubject];
    a.value = f[kValue];
    return ok;
}

void Tell(std::string& problem, const std::string& what) {
    problem += (problem.empty() ? "" : "; ") + what;
}

}  // namespace

// The end line repeats the number of alarms, which is how ParseAlarmState notices a text that lost
// lines.
std::string AlarmStateText(const std::vector<Alarm>& alarms, long long nextId) {
    std::string text = std::string(kHead) + "\n";
    text += JoinFields({std::string(kNext), std::to_string(nextId)}) + "\n";
    for (const Alarm& a : alarms)
        text += JoinFields(AlarmLine(a)) + "\n";
    text += JoinFields({std::string(kEnd), std::to_string(alarms.size())}) + "\n";
    return text;
}

// Returns whatever alarms were readable even when problem is set, so the two must be looked at
// separately. Anything after a matching end line is not read.
SavedAlarms ParseAlarmState(std::string_view text, std::string& problem) {
    problem.clear();
    SavedAlarms saved;
    if (text.empty()) {
        problem = "is empty: no alarm was taken from it";
        return saved;
    }
    int number = 0;
    int badLines = 0;
    int firstBad = 0;
    bool ended = false;
    bool headSeen = false;
    std::set<long long> ids;
    while (!text.empty() && !ended) {
        const std::size_t end = text.find('\n');
        // A last line without its line end was cut off in the middle.
        if (end == std::string_view::npos)
            break;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++number;
        if (number == 1) {
            headSeen = line == kHead;
            if (!headSeen)
                break;
            continue;
        }
        const std::vector<std::string> f = SplitFields(line);
        Alarm a;
        if (f.size() == 2 && f[0] == kNext && Take(WholeNumber(f[1], 1, kLargestAlarmId), saved.nextId))
            continue;
        if (f.size() == 2 && f[0] == kEnd) {
            // Bad lines count as well, since they were alarms when written. With three written and
            // one garbled, 2 + 1 matches "end 3" and only the bad line is reported; with one line
            // gone, 2 + 0 does not match and the text counts as cut short. A count that is no
            // number matches nothing.
            ended = WholeNumber(f[1], 0, kLargestAlarmId) ==
                    static_cast<long long>(saved.alarms.size() + badLines);
            if (!ended)
                break;
            continue;
        }
        // The order matters: the id is entered only after the line proved readable, so a garbled
        // line cannot block a good one. Of two alarms with the same id the first stays and the
        // second counts as bad.
        if (ReadAlarm(f, a) && ids.insert(a.id).second) {
            saved.alarms.push_back(std::move(a));
            continue;
        }
        // Line numbers start at 1, so 0 stands for no bad line yet.
        firstBad = firstBad ? firstBad : number;
        ++badLines;
    }
    if (!headSeen) {
        problem = "is no alarm state file: no alarm was taken from it";
        return saved;
    }
    if (badLines == 1)
        Tell(problem, "line " + std::to_string(firstBad) + " is no alarm and was left out");
    else if (badLines > 1)
        Tell(problem, "line " + std::to_string(firstBad) + " and " + std::to_string(badLines - 1) +
                          " more lines are no alarms and were left out");
    if (!ended)
        Tell(problem,
             "is cut short: alarms after the " + std::to_string(saved.alarms.size()) + " read may be lost");
    // Keeps a new alarm from getting the id of a listed one when the next line is lost or too low:
    // with ids 4 and 9 and a next id of 6, the result is 10.
    for (const Alarm& a : saved.alarms)
        saved.nextId = std::max(saved.nextId, a.id + 1);
    return saved;
}

}  // namespace kalvent
