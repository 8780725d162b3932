#pragma once

#include <string>

#include "cli/ParamsPlant.h"

namespace kalvent::cli {

struct TransferResult {
    bool ok = false;
    std::string message;  // why it failed
};

// Moves one parameter set of the selected installation to (write) or from (read) its
// controller over one channel and leaves the answer in the store. Nothing is saved here.
TransferResult TransferParameterSet(ParamsPlant& plant, ParameterSet set, bool write, double timeoutSeconds);

}  // namespace kalvent::cli
