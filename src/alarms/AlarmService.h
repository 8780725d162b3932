#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "alarms/AlarmEvaluator.h"
#include "alarms/AlarmList.h"
#include "alarms/AlarmObservations.h"
#include "alarms/AlarmRequest.h"
#include "alarms/AlarmStateFile.h"
#include "alarms/AlarmTexts.h"
#include "core/Clock.h"
#include "platform/DataPaths.h"

namespace kalvent {

// The alarms of one plant as the engine runs them: the rules of CFG/Alarme.txt, the watch, the
// listed alarms and their file. The engine calls Start once (under the instance lock), Beat once
// a second with what it sees, and Apply for a person's acknowledgement or shelving; it journals
// the transitions these return. Any thread may call; the calls are serialised.
//
// A transition is saved at once; a change of counts only (a condition coming and going) at most
// once a minute, since losing a count in a power cut loses nothing an operator must see. A save
// that fails is tried again every beat while it is due, and SaveProblem says why.
class AlarmService {
  public:
    AlarmService(const DataPaths& paths, const Clock& clock, AlarmTexts texts = AlarmTexts());

    // Reads the rules (writing the default file when there is none) and the list the last run
    // left. Returns what the operator must be told (English, each naming its file): a rules file
    // not read, the bad rule lines, a damaged or refused state file.
    std::vector<std::string> Start();
    // After the rules file was edited. The listed alarms stay; those of a rule that is gone
    // return with the next beat.
    std::vector<std::string> ReloadRules();

    std::vector<AlarmTransition> Beat(const AlarmObservations& seen);
    AlarmOutcome Apply(const AlarmRequest& request);

    std::vector<Alarm> Snapshot() const;
    std::vector<AlarmRule> Rules() const;
    // Why the list could not be saved; empty when the file holds it.
    std::string SaveProblem() const;
    // No id below this is given (for a record elsewhere that names a higher one).
    void KeepIdsFrom(long long id);
    const AlarmTexts& Texts() const { return texts_; }

  private:
    std::vector<std::string> ReadRules();
    // Saves what the list changed, now or when it is due.
    void Keep(AlarmList::Change change, long long nowMs);

    const Clock& clock_;
    const AlarmTexts texts_;
    const std::filesystem::path rulesPath_;
    mutable std::mutex mutex_;
    AlarmStateFile stateFile_;
    AlarmEvaluator evaluator_{texts_};
    AlarmList list_;
    bool transitionUnsaved_ = false;
    bool countsUnsaved_ = false;
    long long lastSaveMs_ = 0;
    std::string saveProblem_;
};

}  // namespace kalvent
