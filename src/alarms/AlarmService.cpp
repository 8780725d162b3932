/*
 * Runs the alarms of a plant from observation to saved state. On each beat the evaluator turns
 * what was seen into conditions, the list turns these into transitions for the caller, and Keep
 * decides whether the list must go to its file now. Start has to come before the first Beat, since
 * it sets the rules and restores the list. One mutex guards evaluator, list and save flags
 * together.
 */
#include "alarms/AlarmService.h"

#include "alarms/AlarmRulesFile.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace {
constexpr long long kCountsSaveIntervalMs = 60 * 1000;
}  // namespace

AlarmService::AlarmService(const DataPaths& paths, const Clock& clock, AlarmTexts texts)
    : clock_(clock),
      texts_(std::move(texts)),
      rulesPath_(AlarmRulesPath(paths)),
      stateFile_(AlarmStatePath(paths)) {}

// Takes no lock itself: Start and ReloadRules already hold mutex_, which a thread cannot lock
// twice. Rules are set even when a problem is reported, because LoadAlarmRules then returns the
// defaults.
std::vector<std::string> AlarmService::ReadRules() {
    std::vector<std::string> problems;
    std::string problem;
    AlarmRules rules = LoadAlarmRules(rulesPath_, problem);
    if (!problem.empty())
        problems.push_back(problem);
    for (const std::string& error : rules.errors)
        problems.push_back(PathToUtf8(rulesPath_) + ", " + error + ": the line is left out");
    evaluator_.SetRules(std::move(rules.rules));
    return problems;
}

std::vector<std::string> AlarmService::Start() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> problems = ReadRules();
    std::string problem;
    SavedAlarms saved = stateFile_.Load(problem);
    if (!problem.empty())
        problems.push_back(problem);
    const AlarmMoment now = MomentOf(clock_);
    list_.Restore(std::move(saved.alarms), saved.nextId, now);
    // The steady clock's values mean nothing across runs, so the interval for counts starts anew
    // here.
    lastSaveMs_ = now.steadyMs;
    return problems;
}

std::vector<std::string> AlarmService::ReloadRules() {
    std::lock_guard lock(mutex_);
    return ReadRules();
}

// The flags gather changes over several calls. A count changed 10 s after the last save waits
// until 60 s have passed, but a transition at 20 s saves at once and takes the count with it.
void AlarmService::Keep(AlarmList::Change change, long long nowMs) {
    transitionUnsaved_ = transitionUnsaved_ || change == AlarmList::Change::Transition;
    countsUnsaved_ = countsUnsaved_ || change == AlarmList::Change::Counted;
    const bool due = transitionUnsaved_ || (countsUnsaved_ && nowMs - lastSaveMs_ >= kCountsSaveIntervalMs);
    if (!due)
        return;
    // Set before the attempt, so a failed save of counts alone waits another interval. A failed
    // save of a transition stays due through its flag and is tried at the next call.
    lastSaveMs_ = nowMs;
    if (!stateFile_.Save(list_.Alarms(), list_.NextId(), saveProblem_))
        return;
    transitionUnsaved_ = false;
    countsUnsaved_ = false;
}

std::vector<AlarmTransition> AlarmService::Beat(const AlarmObservations& seen) {
    std::lock_guard lock(mutex_);
    const AlarmMoment now = MomentOf(clock_);
    std::vector<AlarmTransition> out;
    list_.Update(evaluator_.Evaluate(seen, now.steadyMs), now, out);
    // Called even when the list did not change, since this is what retries an earlier failed save.
    Keep(list_.TakeChange(), now.steadyMs);
    return out;
}

AlarmOutcome AlarmService::Apply(const AlarmRequest& request) {
    std::lock_guard lock(mutex_);
    const AlarmMoment now = MomentOf(clock_);
    AlarmOutcome outcome = request.action == AlarmAction::Shelve
                               ? list_.Shelve(request.id, request.by, request.shelveMs, request.text, now)
                               : list_.Acknowledge(request.id, request.by, request.text, now);
    Keep(list_.TakeChange(), now.steadyMs);
    return outcome;
}

std::vector<Alarm> AlarmService::Snapshot() const {
    std::lock_guard lock(mutex_);
    return list_.Alarms();
}

std::vector<AlarmRule> AlarmService::Rules() const {
    std::lock_guard lock(mutex_);
    return evaluator_.Rules();
}

std::string AlarmService::SaveProblem() const {
    std::lock_guard lock(mutex_);
    return saveProblem_;
}

void AlarmService::KeepIdsFrom(long long id) {
    std::lock_guard lock(mutex_);
    list_.KeepIdsFrom(id);
    Keep(list_.TakeChange(), clock_.SteadyMillis());
}

}  // namespace kalvent
