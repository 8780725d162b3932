#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alarms/AlarmObservations.h"
#include "alarms/AlarmRule.h"
#include "alarms/AlarmTexts.h"
#include "alarms/SourceLevel.h"

namespace kalvent {

// What a rule's condition is in one beat, before any delay, with the value an alarm shows.
// Unknown when the beat cannot tell: the values are stale or the installation is not watched.
struct Judgement {
    ConditionLevel level = ConditionLevel::Unknown;
    std::string value;
};

// A program run as the core-target condition follows it from beat to beat.
struct ProgramRun {
    bool running = false;
    int program = 0;
    long long startMs = 0;
    bool reached = false;  // the core was at the target since the start
};

// The chamber (analog value 0) away from its set-point by more than the rule's deviation while a
// program runs.
Judgement JudgeChamber(const AlarmRule& rule, const InstallationObservation& seen, const AlarmTexts& texts);
// The core (analog value 2) not yet at the target when the rule's time since the start is up;
// a program that reached it once is done with.
Judgement JudgeCore(const AlarmRule& rule, const InstallationObservation& seen, long long nowMs,
                    ProgramRun& run, const AlarmTexts& texts);
// No answer for longer than the rule allows while the last status showed a running program.
Judgement JudgeSilence(const AlarmRule& rule, const InstallationObservation& seen, long long nowMs,
                       const AlarmTexts& texts);
Judgement JudgeInput(const AlarmRule& rule, const InstallationObservation& seen, const AlarmTexts& texts);
Judgement JudgeProtocol(const InstallationObservation& seen, const AlarmTexts& texts);

// The record of the whole plant, one judgement for each cause the rule watches, with the word
// that names the cause as the alarm's subject.
struct CauseJudgement {
    std::string_view subject;
    Judgement judgement;
};
inline constexpr std::string_view kProtocolCause = "protokoll";
std::vector<CauseJudgement> JudgePlantRecord(const AlarmRule& rule, const PlantObservation& seen,
                                             const AlarmTexts& texts);

// The value of a batch alarm, naming the batch and the figure missed; none when the verdict is
// not "not met".
std::optional<std::string> BatchMiss(const BatchClose& close, const AlarmTexts& texts);

}  // namespace kalvent
