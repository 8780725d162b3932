#include "link/Connect.h"

#include "core/ControllerProtocol.h"

namespace kalvent {

void Connect(Context& ctx) {
    for (int slot = 0; slot <= 34; ++slot)
        ctx.linkControl.threadStop[slot] = 1;
    ctx.linkControl.linkState = LinkState::Initialise;
    for (int i = 0; i < kInstallations; ++i)
        ctx.table.SetReleasedFlag(i, 0);
}

void StopChannelOf(Context& ctx, int installation) {
    if (installation < 0 || installation >= kInstallations)
        return;
    ctx.linkControl.threadStop[installation] = 1;
    // The gateway channel serves whoever is left behind it; with nobody left it ends as well.
    for (int i = 0; i < kInstallations; ++i) {
        if (i != installation && ctx.table.IpOctet(i) == kGatewayOctet)
            return;
    }
    ctx.linkControl.threadStop[kGatewaySlot] = 1;
}

}  // namespace kalvent
