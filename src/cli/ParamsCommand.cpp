#include <cstdio>

#include "cli/Commands.h"

namespace kalvent::cli {

std::string ParamsUsage() {
    return "  params ...            (not available yet)\n";
}

int ParamsCommand(const std::vector<std::string>&, const RuntimeSettings&) {
    std::fprintf(stderr, "kalventctl: 'params' is not available yet\n");
    return 1;
}

}  // namespace kalvent::cli
