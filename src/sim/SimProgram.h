#pragma once

#include <cstdint>
#include <vector>

#include "sim/ControllerDef.h"
#include "sim/SimMemory.h"

namespace kalvent {

// One process step as the controller runs it, whatever layout it came from.
struct SimStep {
    std::uint8_t function = 0;
    int seconds = 0;  // programmed step time
    int chamber = 0;  // set-points, whole degrees / percent
    int core = 0;
    int humidity = 0;
    std::uint8_t deltaT = 0;
    std::uint8_t advance = 0;    // 4700 coding: 0 time, 1/9 core up/down, 2/10 chamber up/down
    std::uint8_t deltaMode = 0;  // bits 4..5 as in the status byte
    std::uint8_t showerFlags = 0;

    bool AdvancesOnTemperature() const { return (advance & 0x03) != 0; }
};

// The steps of program p as the controller's memory holds them. Steps that fail their check
// bytes, belong to another program or have neither a time nor a temperature advance are left out.
std::vector<SimStep> ReadProgram4700(const SimMemory& memory, int program, bool klima);
std::vector<SimStep> ReadProgram2700(const SimMemory& memory, int program);

// The program a controller runs when the one asked for has no steps, so the demo always moves.
std::vector<SimStep> DemoProgram(SimModel model);

// The program memory of a fresh controller: each program one (empty) step, every name "***".
void InitialiseProgramMemory(SimMemory& memory, SimModel model);

}  // namespace kalvent
