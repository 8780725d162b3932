#pragma once

#include "plant/Context.h"

namespace kalvent {

// "Connect": restarts the whole link. Every channel thread is told to stop, the supervisor starts
// over from link state 0 and every installation shows as not released until its channel runs.
void Connect(Context& ctx);

// Setting an installation to unconfigured stops its channel at once.
void StopChannelOf(Context& ctx, int installation);

}  // namespace kalvent
