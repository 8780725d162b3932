#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/StatusRecord.h"
#include "sim/ControllerDef.h"
#include "sim/SimMemory.h"
#include "sim/SimProgram.h"

namespace kalvent {

// One simulated chamber controller: its memory (programs and parameter sets), the chamber it
// regulates and the program it runs. Not thread-safe; SimPlant serialises every call.
class SimController {
  public:
    explicit SimController(const ControllerDef& def);

    const ControllerDef& Def() const { return def_; }
    // The controller address the PC sends in byte 3 (direct 101 + i, gateway 253 - i).
    std::uint8_t Address() const;

    // Answers one request frame. Returns false for a datagram that is no request (too short or
    // a wrong head): a controller stays silent then.
    bool Answer(std::span<const std::uint8_t> request, std::vector<std::uint8_t>& answer);

    // Lets the chamber and the program run for the given program time.
    void Advance(double programSeconds);

    // Starts program 0..99 from the controller's memory, or the built-in demo program when that
    // program holds no step. Refused while another program runs.
    bool StartProgram(int program, std::string& error);
    // Ends the running program as the operator's stop key would (programState 9).
    void StopProgram();
    void SetOperatingMode(std::uint8_t mode) { manualMode_ = mode; }
    bool Running() const { return running_; }

    // The status header the next answer would carry (answer fields left zero).
    StatusRecord Status() const;

    const SimMemory& Memory() const { return memory_; }
    SimMemory& Memory() { return memory_; }

  private:
    void StartStep();
    void Physics(double dt);
    void Sequence(double dt);
    bool AdvanceConditionMet(const SimStep& step) const;
    std::span<std::uint8_t> ParameterImage(std::uint8_t code);
    void SetDefaultParameters();

    ControllerDef def_;
    SimMemory memory_;

    double chamber_;
    double core_;
    double humidity_;
    std::uint8_t manualMode_;
    std::int32_t batch_;

    bool running_ = false;
    std::vector<SimStep> steps_;
    std::size_t stepIndex_ = 0;
    double stepElapsed_ = 0;
    double waitElapsed_ = 0;
    bool waiting_ = false;
    int program_ = 0;
    std::uint8_t programState_ = 0;
};

}  // namespace kalvent
