/*
 * Applies the rules to each beat and turns raw judgements into levels that respect the delay.
 * Evaluate finds the Watch of a source, Judge asks the matching condition, and Settle updates the
 * Watch and appends the level. The watches live from beat to beat and carry the delay and the
 * program run, so the steady time passed in must not run backwards. Batch verdicts bypass the
 * watches and are reported straight from the closes.
 */
#include "alarms/AlarmEvaluator.h"

#include <utility>

namespace kalvent {

void AlarmEvaluator::SetRules(std::vector<AlarmRule> rules) {
    rules_ = std::move(rules);
    // This drops raised flags and program runs too, even for rules whose key stays the same.
    watches_.clear();
}

AlarmEvaluator::Watch& AlarmEvaluator::WatchOf(const AlarmRule& rule, int installation,
                                               std::string_view subject) {
    // The first use of a source creates an empty Watch. References into the map stay valid when
    // other sources are added.
    return watches_[AlarmSource{rule.key, installation, std::string(subject)}];
}

Judgement AlarmEvaluator::Judge(const AlarmRule& rule, const InstallationObservation& seen, long long nowMs,
                                Watch& watch) const {
    switch (rule.kind) {
        case AlarmKind::ChamberDeviation:
            return JudgeChamber(rule, seen, texts_);
        case AlarmKind::CoreTarget:
            return JudgeCore(rule, seen, nowMs, watch.run, texts_);
        case AlarmKind::Silence:
            return JudgeSilence(rule, seen, nowMs, texts_);
        case AlarmKind::Input:
            return JudgeInput(rule, seen, texts_);
        case AlarmKind::RecordAtRisk:
            return JudgeProtocol(seen, texts_);
        // Evaluate handles batch verdicts itself and does not call Judge for them.
        case AlarmKind::BatchVerdict:
            break;
    }
    return {};
}

void AlarmEvaluator::Settle(const AlarmRule& rule, AlarmSource source, Watch& watch,
                            const Judgement& judgement, long long nowMs, std::vector<SourceLevel>& out) {
    switch (judgement.level) {
        case ConditionLevel::Active:
            // Only the first active beat sets the start; later ones must not move it, or the delay
            // would never run out.
            if (watch.sinceMs == kNotSince)
                watch.sinceMs = nowMs;
            watch.value = judgement.value;
            // With a delay of 30000 and a start at 100000, the beat at 129999 is still waiting and
            // the one at 130000 raises. A delay of 0 raises in the first active beat.
            watch.raised = watch.raised || nowMs - watch.sinceMs >= rule.delayMs;
            break;
        case ConditionLevel::Clear:
            watch.sinceMs = kNotSince;
            watch.raised = false;
            break;
        // Neither start nor flag changes, so a raised source stays Active through stale beats, and
        // time spent Unknown counts towards the delay.
        case ConditionLevel::Unknown:
            break;
    }
    // Waiting out the delay is no verdict yet: an alarm a restart took up stays as it is.
    ConditionLevel level =
        judgement.level == ConditionLevel::Clear ? ConditionLevel::Clear : ConditionLevel::Unknown;
    if (watch.raised)
        level = ConditionLevel::Active;
    out.push_back({std::move(source), rule.kind, rule.priority, level, watch.value});
}

std::vector<SourceLevel> AlarmEvaluator::Evaluate(const AlarmObservations& seen, long long nowMs) {
    std::vector<SourceLevel> out;
    for (const AlarmRule& rule : rules_) {
        if (rule.kind == AlarmKind::BatchVerdict) {
            // The protocol is the subject, so each closed batch is a source of its own.
            for (const BatchClose& close : seen.closes) {
                const auto miss = BatchMiss(close, texts_);
                if (miss && rule.Covers(close.installation))
                    out.push_back({{rule.key, close.installation, close.protocol},
                                   rule.kind,
                                   rule.priority,
                                   ConditionLevel::Active,
                                   *miss});
            }
            continue;
        }
        // The plant's causes come first; the same rule then goes on to the loop below for the
        // protocols of the installations it covers.
        if (rule.kind == AlarmKind::RecordAtRisk) {
            for (const CauseJudgement& cause : JudgePlantRecord(rule, seen.plant, texts_))
                Settle(rule, {rule.key, kWholePlant, std::string(cause.subject)},
                       WatchOf(rule, kWholePlant, cause.subject), cause.judgement, nowMs, out);
        }
        const std::string_view subject =
            rule.kind == AlarmKind::RecordAtRisk ? kProtocolCause : std::string_view();
        // Installations are numbered from 1, their observations from index 0.
        for (int n = 1; n <= kInstallations; ++n) {
            if (!rule.Covers(n))
                continue;
            Watch& watch = WatchOf(rule, n, subject);
            const Judgement judgement =
                Judge(rule, seen.installations[static_cast<std::size_t>(n - 1)], nowMs, watch);
            Settle(rule, {rule.key, n, std::string(subject)}, watch, judgement, nowMs, out);
        }
    }
    return out;
}

}  // namespace kalvent
