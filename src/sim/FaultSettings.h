#pragma once

namespace kalvent {

// Misbehaviour of one simulated controller, switched on and off by the control interface.
struct FaultSettings {
    bool silent = false;         // answers nothing at all
    double dropProbability = 0;  // each answer is lost with this probability (0..1)
    int delayMs = 0;             // each answer leaves this late
    bool wrongHead = false;      // answers start with 0x31 instead of 0x30
    int truncateTo = -1;         // answers are cut to this many bytes (-1: whole)
    bool otherPort = false;      // answers leave from another port of the controller's address

    bool operator==(const FaultSettings&) const = default;
};

}  // namespace kalvent
