/*
 * Reads the text of the rules file into alarm rules and a list of errors, one line at a time. Each
 * line is lowered, cut into words and given to ReadRule, where Settings hands the key=value pairs
 * to the parsers of the line's kind. A rule that reads well gets a key built from its parsed
 * values, and the key is compared with the rules accepted so far. A faulty line adds one error and
 * the reading goes on with the next, so one pass reports them all.
 */
#include "alarms/AlarmRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "alarms/AlarmWords.h"
#include "alarms/NumberText.h"
#include "core/InstallationTable.h"

namespace kalvent {

namespace {

constexpr long long kMsPerSecond = 1000;
constexpr long long kSecondsPerMinute = 60;
constexpr long long kSecondsPerHour = 3600;
// Longer than any program runs: a longer time is a typing error.
constexpr long long kLongestTimeMs = 48 * kSecondsPerHour * kMsPerSecond;
constexpr int kHundredthsPerDegree = 100;
constexpr int kMaxDecimals = 2;
// Only a core target may lie below zero; a chamber deviation starts at one hundredth of a degree.
constexpr int kLowestTarget = -50 * kHundredthsPerDegree;
constexpr int kHighestTemperature = 300 * kHundredthsPerDegree;
// Programs 1..99 come from the store; 100 and 150 are the cleaning and single-step programs.
constexpr int kHighestProgram = 255;
// The status carries two bytes of inputs.
constexpr int kInputs = 16;
constexpr long long kMostMegabytes = 100'000'000;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view kTimeWhat = "a time such as 30s, 10m or 2h, up to 48h";

// The carriage return counts as blank, so one left inside a line separates words instead of
// sticking to a value.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The words are views into the line, so the text behind it must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const auto start = std::find_if_not(line.begin(), line.end(), IsBlank);
        const auto end = std::find_if(start, line.end(), IsBlank);
        if (start != end)
            words.emplace_back(start, end);
        // Cuts off the blanks and the word together. When only blanks are left, both iterators
        // stand at the end, no word is added and the line becomes empty, which ends the loop.
        line.remove_prefix(static_cast<std::size_t>(end - line.begin()));
    }
    return words;
}

// Degrees with at most two decimals, a point or a comma before them, as hundredths.
std::optional<int> Hundredths(std::string_view text, int lowest, int highest) {
    // Decimals are counted in the text, before conversion: "12,5" has one and gives 1250, "1.255"
    // has three and is refused rather than rounded.
    const std::size_t point = text.find_first_of(".,");
    if (point != std::string_view::npos && text.size() - point - 1 > kMaxDecimals)
        return std::nullopt;
    const auto value = DecimalNumber(text);
    if (!value)
        return std::nullopt;
    // Rounding matters because a decimal fraction is seldom exact in binary: 0.29 times 100 comes
    // out just below 29 and would be cut to 28. The bounds are checked on the long long, before
    // the cast to int.
    const long long hundredths = std::llround(*value * kHundredthsPerDegree);
    if (hundredths < lowest || hundredths > highest)
        return std::nullopt;
    return static_cast<int>(hundredths);
}

// "30s", "10m", "2h".
std::optional<long long> TimeMs(std::string_view text, long long shortestMs) {
    if (text.empty())
        return std::nullopt;
    long long unitSeconds = 0;
    switch (text.back()) {
        case 's':
            unitSeconds = 1;
            break;
        case 'm':
            unitSeconds = kSecondsPerMinute;
            break;
        case 'h':
            unitSeconds = kSecondsPerHour;
            break;
        default:
            return std::nullopt;
    }
    // The count is limited to 172800 before it is multiplied, so even with hours the product stays
    // far inside a long long. The product then needs its own check: "49h" has a small count but is
    // over 48 hours.
    const auto count = WholeNumber(text.substr(0, text.size() - 1), 0, kLongestTimeMs / kMsPerSecond);
    if (!count || *count * unitSeconds * kMsPerSecond > kLongestTimeMs ||
        *count * unitSeconds * kMsPerSecond < shortestMs)
        return std::nullopt;
    return *count * unitSeconds * kMsPerSecond;
}

// The star becomes kWholePlant, which is 0. A typed 0 is refused, as numbers start at 1.
std::optional<long long> Installation(std::string_view text) {
    return text == "*" ? std::optional<long long>(kWholePlant) : WholeNumber(text, 1, kInstallations);
}

std::optional<CoreDirection> Direction(std::string_view text) {
    if (text == "heizen")
        return CoreDirection::Heating;
    if (text == "kuehlen")
        return CoreDirection::Cooling;
    return std::nullopt;
}

// "*" or "3,4,12", sorted so that the rule's key does not depend on the order written.
std::optional<std::vector<int>> Programs(std::string_view text) {
    std::vector<int> programs;
    // The star gives an empty list, which means every program. A list of numbers cannot end up
    // empty, so the two are never confused.
    if (text == "*")
        return programs;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a further comma, substr takes all that is left, and the loop ends after this
        // number.
        const auto program = WholeNumber(text.substr(0, comma), 1, kHighestProgram);
        if (!program)
            return std::nullopt;
        programs.push_back(static_cast<int>(*program));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    // Sorting has to come first, since unique removes only neighbours that are equal: "12,3,12"
    // becomes 3,12.
    std::sort(programs.begin(), programs.end());
    programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
    return programs;
}

// Parsers of a setting's value within bounds.
auto DegreesFrom(int lowest) {
    return [lowest](std::string_view t) { return Hundredths(t, lowest, kHighestTemperature); };
}
auto WholeIn(long long lowest, long long highest) {
    return [lowest, highest](std::string_view t) { return WholeNumber(t, lowest, highest); };
}
auto TimeFrom(long long shortestMs) {
    return [shortestMs](std::string_view t) { return TimeMs(t, shortestMs); };
}

constexpr bool kRequired = true;
constexpr bool kOptional = false;

// The key=value settings of a line, taken one by one; the first problem is kept and ends the
// reading.
class Settings {
  public:
    // Stops at the first word that is not key=value or repeats a key. Later calls then do nothing,
    // because why_ is set. A value may be empty here, as in "prio="; its parser decides on that.
    // Further equals signs belong to the value.
    explicit Settings(std::span<const std::string_view> words) {
        for (const std::string_view word : words) {
            const std::size_t eq = word.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                why_ = fmt::format("'{}' is not key=value", word);
                return;
            }
            const std::string_view key = word.substr(0, eq);
            if (Find(key) != fields_.end()) {
                why_ = fmt::format("{} is given twice", key);
                return;
            }
            fields_.emplace_back(key, word.substr(eq + 1));
        }
    }

    // The key's value into out, when it is given and parses.
    template <typename T, typename Parse>
    void Take(std::string_view key, bool required, std::string_view what, Parse parse, T& out) {
        // Once a problem is noted, no further setting is read, so the message tells of the first
        // problem in the order of the Take calls, not in the order written: "prio=9 anlage=99"
        // complains about anlage.
        const auto field = Find(key);
        if (!why_.empty() || field == fields_.end()) {
            if (why_.empty() && required)
                why_ = fmt::format("{} is missing", key);
            return;
        }
        const std::string_view value = field->second;
        // Taken settings leave the list, whether they parse or not; what is still there at the end
        // is unknown to the kind. The value was copied out before, as the erase invalidates the
        // iterator.
        fields_.erase(field);
        auto parsed = parse(value);
        if (!parsed)
            why_ = fmt::format("{}={} is not {}", key, value, what);
        else
            out = static_cast<T>(std::move(*parsed));  // parse checked the range
    }

    // Every key given was taken by the kind.
    void NothingLeft(std::string_view kind) {
        // Has to run after all the Take calls, otherwise it would report settings that are still
        // to be read.
        if (why_.empty() && !fields_.empty())
            why_ = fmt::format("{} has no setting '{}'", kind, fields_.front().first);
    }

    // Empty when the settings were all good.
    const std::string& Why() const { return why_; }

  private:
    using Fields = std::vector<std::pair<std::string_view, std::string_view>>;
    Fields::iterator Find(std::string_view key) {
        return std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) { return f.first == key; });
    }
    Fields fields_;
    std::string why_;
};

// Takes the settings that belong to the kind alone. The lower bound of 1 in TimeFrom is one
// millisecond, so it just rules out zero; a delay, read by ReadRule, may be zero.
void KindSettings(Settings& s, AlarmRule& r) {
    switch (r.kind) {
        case AlarmKind::ChamberDeviation:
            return s.Take("abweichung", kRequired, "a temperature above 0 up to 300", DegreesFrom(1),
                          r.deviation);
        case AlarmKind::CoreTarget:
            s.Take("ziel", kRequired, "a temperature from -50 to 300", DegreesFrom(kLowestTarget), r.target);
            s.Take("innerhalb", kRequired, kTimeWhat, TimeFrom(1), r.withinMs);
            s.Take("richtung", kRequired, "heizen or kuehlen", Direction, r.direction);
            return s.Take("programme", kRequired, "* or program numbers 1..255 with commas between", Programs,
                          r.programs);
        case AlarmKind::Silence:
            return s.Take("nach", kRequired, kTimeWhat, TimeFrom(1), r.silenceMs);
        case AlarmKind::Input:
            return s.Take("eingang", kRequired, "an input 1..16", WholeIn(1, kInputs), r.input);
        case AlarmKind::RecordAtRisk:
            // Both limits are optional. One that is not given leaves its field empty and does not
            // appear in the key either.
            s.Take("frei_mb", kOptional, "a number of megabytes above 0", WholeIn(1, kMostMegabytes),
                   r.minFreeMb);
            return s.Take("rueckstau", kOptional, kTimeWhat, TimeFrom(1), r.maxBacklogMs);
        case AlarmKind::BatchVerdict:
            return;
    }
}

// Empty when the words make a rule, otherwise why not.
std::string ReadRule(std::span<const std::string_view> words, AlarmRule& r) {
    // Needs at least one word; ParseAlarmRules skips blank and comment lines before it calls this.
    const auto kind = OfWord<AlarmKind>(words.front());
    if (!kind)
        return fmt::format("unknown kind '{}' (one of {})", words.front(), KindWords());
    r.kind = *kind;
    // The settings common to all kinds come first, then those of the kind, then the check for
    // leftovers. A common setting that is not given keeps the default from AlarmRule, such as
    // priority 2.
    Settings s(words.subspan(1));
    s.Take("anlage", kOptional, "an installation 1..24 or *", Installation, r.installation);
    s.Take("prio", kOptional, "a priority 1, 2 or 3", WholeIn(kHighestPriority, kLowestPriority), r.priority);
    s.Take("verzoegerung", kOptional, kTimeWhat, TimeFrom(0), r.delayMs);
    KindSettings(s, r);
    s.NothingLeft(words.front());
    return s.Why();
}

std::string Degrees(int hundredths) {
    return fmt::format("{:.2f}", static_cast<double>(hundredths) / kHundredthsPerDegree);
}

// Loses nothing, as TimeMs yields whole seconds only.
std::string Seconds(long long ms) {
    return fmt::format("{}s", ms / kMsPerSecond);
}

std::string ProgramList(const std::vector<int>& programs) {
    if (programs.empty())
        return "*";
    std::string list;
    for (const int p : programs)
        list += (list.empty() ? "" : ",") + std::to_string(p);
    return list;
}

// Built from the parsed values, in a fixed order and with fixed units, so "nach=10m" and
// "nach=600s" both end as "nach=600s", and 1,5 degrees as "1.50". Alarms are tied to their rule by
// this text, so a change of its form would part them from the rules they came from.
std::string RuleKey(const AlarmRule& r) {
    std::string key(WordOf(r.kind));
    switch (r.kind) {
        case AlarmKind::ChamberDeviation:
            key += " abweichung=" + Degrees(r.deviation);
            break;
        case AlarmKind::CoreTarget:
            key += fmt::format(
                " ziel={} innerhalb={} richtung={} programme={}", Degrees(r.target), Seconds(r.withinMs),
                r.direction == CoreDirection::Heating ? "heizen" : "kuehlen", ProgramList(r.programs));
            break;
        case AlarmKind::Silence:
            key += " nach=" + Seconds(r.silenceMs);
            break;
        case AlarmKind::Input:
            key += fmt::format(" eingang={}", r.input);
            break;
        case AlarmKind::RecordAtRisk:
            if (r.minFreeMb)
                key += fmt::format(" frei_mb={}", *r.minFreeMb);
            if (r.maxBacklogMs)
                key += " rueckstau=" + Seconds(*r.maxBacklogMs);
            break;
        case AlarmKind::BatchVerdict:
            break;
    }
    return key;
}

// Lowers ASCII letters only and leaves other bytes as they are, so the bytes of UTF-8 characters
// are not disturbed.
std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

}  // namespace

AlarmRules ParseAlarmRules(std::string_view text) {
    AlarmRules out;
    // Some editors put this mark before the first line; left in place it would become part of the
    // first word, and the kind would not be known.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; everything is then taken and the loop ends. A line
        // feed at the very end does not make one more line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Measured before the comment is cut off, so a long comment counts too.
        if (line.size() > kMaxRuleLineBytes) {
            out.errors.push_back(
                fmt::format("line {}: longer than {} characters", number, kMaxRuleLineBytes));
            continue;
        }
        // Everything from the first # on is dropped. The words and settings are views into this
        // string, so it has to live until the rule is read; the error texts are copies.
        const std::string lower = Lowered(line.substr(0, line.find('#')));
        const std::vector<std::string_view> words = Words(lower);
        if (words.empty())
            continue;
        AlarmRule rule;
        rule.line = number;
        std::string why = ReadRule(words, rule);
        if (why.empty()) {
            rule.key = RuleKey(rule);
            const auto same = std::find_if(out.rules.begin(), out.rules.end(), [&](const AlarmRule& r) {
                // Asked both ways because Covers is one-sided: a rule for installation 5 does not
                // cover 0, but a rule for the whole plant covers 5. A line for all thus clashes
                // with one for a single installation, whichever comes first.
                return r.key == rule.key && (r.Covers(rule.installation) || rule.Covers(r.installation));
            });
            if (same != out.rules.end())
                why = fmt::format("watches what line {} watches, for the same installation", same->line);
        }
        // A refused line never enters the rules, so a later line that watches the same is not
        // reported as its duplicate.
        if (!why.empty()) {
            out.errors.push_back(fmt::format("line {}: {}", number, why));
            continue;
        }
        out.rules.push_back(std::move(rule));
    }
    return out;
}

}  // namespace kalvent
