#pragma once

#include "plant/Context.h"

namespace kalvent {

// The program transfer sequencer: after every answer of the transferring installation it asks for
// the next block (pendingBlock/pendingCommand of the record) and advances the transfer fields of
// LinkControl. Runs in the channel thread of that installation only.
void StepTransfer(Context& ctx, int installation);

}  // namespace kalvent
