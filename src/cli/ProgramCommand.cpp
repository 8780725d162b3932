#include <cstdio>

#include "cli/Commands.h"

namespace kalvent::cli {

std::string ProgramUsage() {
    return "  program ...            (not available yet)\n";
}

int ProgramCommand(const std::vector<std::string>&, const RuntimeSettings&) {
    std::fprintf(stderr, "kalventctl: 'program' is not available yet\n");
    return 1;
}

}  // namespace kalvent::cli
