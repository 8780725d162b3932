#pragma once

#include <string>
#include <string_view>

namespace kalvent {

class SimPlant;

// Carries out one line of the simulator's control language and returns the reply: "ok ..." or
// "error: ...". The same lines arrive from stdin, from the control port and from tests:
//
//   start N P | stop N | mode N M | silent N | resume N | drop N P | delay N MS
//   wronghead N on|off | truncate N LEN|off | otherport N on|off | clear N
//   status N | list | timescale F | help
//
// N is an installation number 1..24, or "all" for the fault commands.
std::string ExecuteControlCommand(SimPlant& plant, std::string_view line);

std::string ControlHelp();

}  // namespace kalvent
