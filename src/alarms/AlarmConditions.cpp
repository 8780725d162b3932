/*
 * Judges alarm conditions for a single beat and words the value an alarm would show. The judges
 * return Unknown where the observation cannot tell, otherwise Clear or Active, and they know
 * nothing of a rule's delay. Between beats they keep no state of their own; only the core
 * condition needs memory, which the caller hands in as a ProgramRun. Closed batches take a
 * separate path, where BatchMiss returns a text or nothing instead of a level.
 */
#include "alarms/AlarmConditions.h"

#include <algorithm>
#include <cstdlib>

#include "link/StatusFormat.h"

namespace kalvent {

namespace {

// Status analog values 0..3 are hundredths of a degree.
constexpr int kChamberChannel = 0;
constexpr int kCoreChannel = 2;
constexpr double kHundredthsPerDegree = 100;
constexpr long long kMsPerSecond = 1000;
constexpr long long kMsPerMinute = 60 * kMsPerSecond;

// The divisor is a double, so the fraction survives: 7250 becomes 72.5, not 72.
double Degrees(int hundredths) {
    return hundredths / kHundredthsPerDegree;
}

Judgement Active(std::string value) {
    return {ConditionLevel::Active, std::move(value)};
}

Judgement Clear() {
    return {ConditionLevel::Clear, {}};
}

// The value is formatted only for an active condition: most conditions are clear most beats.
template <typename Value>
Judgement When(bool active, const Value& value) {
    return active ? Active(value()) : Clear();
}

// Silence is judged without this test, because missing fresh values are just what it looks for.
bool Live(const InstallationObservation& seen) {
    return seen.watched && seen.fresh;
}

}  // namespace

Judgement JudgeChamber(const AlarmRule& rule, const InstallationObservation& seen, const AlarmTexts& texts) {
    if (!Live(seen))
        return {};
    const StatusRecord& s = seen.status;
    const int actual = s.analogValue[kChamberChannel];
    // Both sides are in hundredths and the limit itself is still clear: with set-point 7500 and
    // deviation 300, 7200 is clear and 7199 is active. Without a running program the condition is
    // Clear, not Unknown.
    return When(ProgramRunning(s) && std::abs(actual - s.chamberSetpoint) > rule.deviation, [&] {
        return texts.Format(AlarmText::ChamberValue, Degrees(actual), Degrees(s.chamberSetpoint));
    });
}

Judgement JudgeCore(const AlarmRule& rule, const InstallationObservation& seen, long long nowMs,
                    ProgramRun& run, const AlarmTexts& texts) {
    if (!Live(seen))
        return {};
    const StatusRecord& s = seen.status;
    // Forgetting the run here gives the next program a new start time and an unreached target. A
    // stale beat returned earlier, so a gap in the answers does not reset the run.
    if (!ProgramRunning(s)) {
        run = {};
        return Clear();
    }
    // A changed program number starts a new run even if no beat saw the controller stopped in
    // between.
    if (!run.running || run.program != s.programNumber)
        run = {true, s.programNumber, nowMs, false};
    // A known start replaces the beat that first saw the run, which may have come later than the
    // real start.
    if (seen.programStartMs)
        run.startMs = *seen.programStartMs;
    // An empty list means every program; otherwise the list must be in ascending order for the
    // binary search.
    const bool watched = rule.programs.empty() ||
                         std::binary_search(rule.programs.begin(), rule.programs.end(), int{s.programNumber});
    const int core = s.analogValue[kCoreChannel];
    // Once set, this stays set for the run: heating to 7200, a core that touched 7200 and falls to
    // 7100 still counts as reached.
    run.reached =
        run.reached || (rule.direction == CoreDirection::Heating ? core >= rule.target : core <= rule.target);
    return When(watched && !run.reached && nowMs - run.startMs >= rule.withinMs,
                [&] { return texts.Format(AlarmText::CoreValue, Degrees(core), Degrees(rule.target)); });
}

Judgement JudgeSilence(const AlarmRule& rule, const InstallationObservation& seen, long long nowMs,
                       const AlarmTexts& texts) {
    // Without an answer in this run there is no status to say that a program ran.
    if (!seen.watched || seen.lastAnswerMs == LinkFreshness::kNever)
        return {};
    const long long silentMs = nowMs - seen.lastAnswerMs;
    // The running program is taken from the last status received. The text shows whole seconds, so
    // 95500 ms reads as 95.
    return When(ProgramRunning(seen.status) && silentMs > rule.silenceMs,
                [&] { return texts.Format(AlarmText::SilenceValue, silentMs / kMsPerSecond); });
}

Judgement JudgeInput(const AlarmRule& rule, const InstallationObservation& seen, const AlarmTexts& texts) {
    if (!Live(seen))
        return {};
    // Rules count inputs from 1 and the status from 0: input 1 reads index 0, while the text keeps
    // the 1.
    return When(seen.status.DigitalInput(rule.input - 1),
                [&] { return texts.Format(AlarmText::InputValue, rule.input); });
}

Judgement JudgeProtocol(const InstallationObservation& seen, const AlarmTexts& texts) {
    return When(seen.protocolUnwritable, [&] { return texts.Format(AlarmText::ProtocolUnwritable); });
}

std::vector<CauseJudgement> JudgePlantRecord(const AlarmRule& rule, const PlantObservation& seen,
                                             const AlarmTexts& texts) {
    std::vector<CauseJudgement> causes;
    // A cause without a limit in the rule is left out of the result. With a limit but no reading
    // of the free space it is listed as Unknown.
    if (rule.minFreeMb) {
        causes.push_back(
            {"speicher", seen.freeMb ? When(*seen.freeMb < *rule.minFreeMb,
                                            [&] { return texts.Format(AlarmText::SpaceLow, *seen.freeMb); })
                                     : Judgement{}});
    }
    if (rule.maxBacklogMs) {
        // No backlog counts as age 0.
        const long long age = seen.backlogAgeMs.value_or(0);
        causes.push_back({"rueckstau", When(age > *rule.maxBacklogMs, [&] {
                              return texts.Format(AlarmText::BacklogOld, age / kMsPerMinute);
                          })});
    }
    causes.push_back({"journal", When(seen.journalUnwritable,
                                      [&] { return texts.Format(AlarmText::JournalUnwritable); })});
    return causes;
}

std::optional<std::string> BatchMiss(const BatchClose& close, const AlarmTexts& texts) {
    const BatchFigures& f = close.figures;
    if (f.verdict != Verdict::NotMet)
        return std::nullopt;
    const std::string batch = close.batchNumber ? std::to_string(*close.batchNumber) : close.protocol;
    // This test must come first, since the lines below dereference the criteria.
    if (f.dataLines == 0 || !f.criteria)
        return texts.Format(AlarmText::BatchNoData, batch);
    // If both the hold time and the P value are missed, only the hold time is named.
    if (f.minutesAtTarget < f.criteria->holdMinutes)
        return texts.Format(AlarmText::BatchHoldMissed, batch, f.minutesAtTarget, f.criteria->holdMinutes,
                            f.criteria->coreTargetC);
    return texts.Format(AlarmText::BatchPMissed, batch, f.pValue, f.criteria->pMin.value_or(0));
}

}  // namespace kalvent
