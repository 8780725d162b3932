#pragma once

#include <optional>
#include <string>

#include "core/ModelFamily.h"

namespace kalvent::cli {

// The options of the program subcommands, as the parser leaves them.
struct ProgramOptions {
    ModelFamily model = ModelFamily::Toka4700;
    std::optional<int> type;
    std::optional<int> program;
    int group = 0;
    bool fahrenheit = false;
    int installation = 0;  // 1..24
    std::string out;
    std::string file;
    std::string pdf;  // print: the PDF file to write
};

}  // namespace kalvent::cli
