#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "alarms/AlarmConditions.h"
#include "alarms/AlarmObservations.h"
#include "alarms/AlarmRule.h"
#include "alarms/AlarmTexts.h"
#include "alarms/SourceLevel.h"

namespace kalvent {

// Judges the rules once a beat against what the engine sees and says for every source whether
// it is active, clear or not to be told: a condition must stand for its rule's delay on the
// steady clock before it counts as active, so a short dip raises nothing and a wall clock set
// back or forward changes nothing. A batch judged "not met" is active for the one beat of its
// close. One thread at a time.
class AlarmEvaluator {
  public:
    // The texts must outlive the evaluator.
    explicit AlarmEvaluator(const AlarmTexts& texts) : texts_(texts) {}

    // The rules to judge by. Conditions waiting out a delay start their wait anew.
    void SetRules(std::vector<AlarmRule> rules);
    const std::vector<AlarmRule>& Rules() const { return rules_; }

    std::vector<SourceLevel> Evaluate(const AlarmObservations& seen, long long nowMs);

  private:
    static constexpr long long kNotSince = -1;
    struct Watch {
        long long sinceMs = kNotSince;  // the condition has stood since then
        bool raised = false;            // it stood for the delay and has not cleared since
        std::string value;
        ProgramRun run;
    };

    Watch& WatchOf(const AlarmRule& rule, int installation, std::string_view subject);
    Judgement Judge(const AlarmRule& rule, const InstallationObservation& seen, long long nowMs,
                    Watch& watch) const;
    void Settle(const AlarmRule& rule, AlarmSource source, Watch& watch, const Judgement& judgement,
                long long nowMs, std::vector<SourceLevel>& out);

    const AlarmTexts& texts_;
    std::vector<AlarmRule> rules_;
    std::map<AlarmSource, Watch> watches_;
};

}  // namespace kalvent
