#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/InstallationTable.h"
#include "core/LinkFreshness.h"
#include "core/StatusRecord.h"
#include "reports/BatchFigures.h"

namespace kalvent {

// What the engine sees of one installation in one beat.
struct InstallationObservation {
    bool watched = false;                            // in the installation table and served by the link
    StatusRecord status;                             // the last status received (the published record)
    bool fresh = false;                              // the status is live, not stale
    long long lastAnswerMs = LinkFreshness::kNever;  // steady time of the last accepted answer
    // Steady time the running program started, when the engine knows it (from its protocol);
    // without it the start is the first beat that saw the program run.
    std::optional<long long> programStartMs;
    bool protocolUnwritable = false;
};

// What the engine sees of the plant's own record in one beat.
struct PlantObservation {
    std::optional<long long> freeMb;  // free space of the data root; none when unknown
    std::optional<long long>
        backlogAgeMs;  // the oldest record waiting for the database; none when none waits
    bool journalUnwritable = false;
};

// A protocol closed since the last beat, judged as its report judges it.
struct BatchClose {
    int installation = 0;
    std::string protocol;                  // its file name: the alarm's subject
    std::optional<long long> batchNumber;  // as the report shows it; the protocol names it otherwise
    BatchFigures figures;
};

struct AlarmObservations {
    std::array<InstallationObservation, kInstallations> installations{};
    PlantObservation plant;
    std::vector<BatchClose> closes;
};

}  // namespace kalvent
