#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/InstallationTable.h"
#include "sim/ControllerDef.h"

namespace kalvent {

// The installation table a PC needs to poll a simulated plant: each controller as the first
// sub-type of its model, direct ("TOKA-Ethernet direkt") or behind the 24-channel gateway.
std::array<std::uint8_t, kSysParameterSize> PlantTableBlock(const std::vector<ControllerDef>& plant);

// Writes that table as a SysParameter.dat (creating its folder), so the demo needs no set-up.
bool WritePlantTable(const std::vector<ControllerDef>& plant, const std::filesystem::path& file,
                     std::string& error);

}  // namespace kalvent
