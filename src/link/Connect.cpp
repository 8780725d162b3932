#include "link/Connect.h"

namespace kalvent {

void Connect(Context& ctx) {
    for (int slot = 0; slot <= 34; ++slot)
        ctx.globals.threadStop[slot] = 1;
    ctx.globals.linkState = 0;
    for (int i = 0; i < kInstallations; ++i)
        ctx.table.SetReleasedFlag(i, 0);
}

void StopChannelOf(Context& ctx, int installation) {
    ctx.globals.threadStop[installation] = 1;
}

}  // namespace kalvent
