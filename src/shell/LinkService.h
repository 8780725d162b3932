#pragma once

#include "link/LinkEvents.h"
#include "plant/Context.h"
#include "shell/Engine.h"

namespace kalvent {

// Adds the controller link (supervisor and channels on real UDP sockets) to the engine. The
// events and the recorder may be null; when given they must outlive the engine.
void AddLinkService(Engine& engine, Context& ctx, LinkEvents* events = nullptr,
                    RecorderPort* recorder = nullptr);

}  // namespace kalvent
