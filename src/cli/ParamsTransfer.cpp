#include "cli/ParamsTransfer.h"

namespace kalvent::cli {

TransferResult TransferParameterSet(ParamsPlant&, ParameterSet, bool, double) {
    return {false, "transfers to the controller are not available in this build"};
}

}  // namespace kalvent::cli
