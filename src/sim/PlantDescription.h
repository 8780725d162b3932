#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/ControllerDef.h"

namespace kalvent {

// The plant description of tokasim: one controller per line,
//
//   <installation 1..24> <4700|4700klima|2700> <direct|gateway> [key=value ...]
//
// keys: variant, chamber, core, humidity (initial values), mode (operating mode, decimal or 0x..),
// program (started at once), batch, product. '#' starts a comment; commas separate like blanks,
// so a --controller option needs no quoting ("3,2700,gateway,chamber=25").
bool ParseControllerDef(std::string_view line, ControllerDef& out, std::string& error);

// A whole description; an error names the line ("line 4: ...").
bool ParsePlantDescription(std::string_view text, std::vector<ControllerDef>& out, std::string& error);
bool LoadPlantDescription(const std::filesystem::path& file, std::vector<ControllerDef>& out,
                          std::string& error);

// Checks a complete plant: each installation at most once, at least one controller.
bool CheckPlant(const std::vector<ControllerDef>& plant, std::string& error);

}  // namespace kalvent
