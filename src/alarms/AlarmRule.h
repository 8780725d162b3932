#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alarms/AlarmKind.h"

namespace kalvent {

// The installation of a rule for every installation, and of an alarm of the whole plant.
inline constexpr int kWholePlant = 0;

inline constexpr int kHighestPriority = 1;
inline constexpr int kLowestPriority = 3;

enum class CoreDirection { Heating, Cooling };

// One line of the rules file. Temperatures are hundredths of a degree Celsius, as the controller
// reports them; times are milliseconds.
struct AlarmRule {
    AlarmKind kind = AlarmKind::Silence;
    int installation = kWholePlant;  // 1..24, or kWholePlant for every installation
    int priority = 2;                // kHighestPriority .. kLowestPriority
    long long delayMs = 0;           // how long a condition stands before it raises
    int line = 0;                    // in the file
    // What the rule watches, spelt one way whatever the line's spelling: a rule keeps its alarms
    // when only its installation, priority or delay is edited, and two rules that watch the same
    // on one installation are one too many.
    std::string key;

    int deviation = 0;       // chamber: the deviation allowed
    int target = 0;          // core: the temperature to reach
    long long withinMs = 0;  // core: the time to reach it from the start
    CoreDirection direction = CoreDirection::Heating;
    std::vector<int> programs;              // core: the programs watched; empty for all
    long long silenceMs = 0;                // silence: the silence allowed
    int input = 0;                          // input: 1 for E01
    std::optional<long long> minFreeMb;     // record at risk: free space of the data root
    std::optional<long long> maxBacklogMs;  // record at risk: age of the database backlog

    bool Covers(int number) const { return installation == kWholePlant || installation == number; }
};

}  // namespace kalvent
