#include <cstdio>

#include "cli/Commands.h"

namespace kalvent::cli {

std::string ProtocolUsage() {
    return "  protocol ...            (not available yet)\n";
}

int ProtocolCommand(const std::vector<std::string>&, const RuntimeSettings&) {
    std::fprintf(stderr, "kalventctl: 'protocol' is not available yet\n");
    return 1;
}

}  // namespace kalvent::cli
