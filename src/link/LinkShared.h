#pragma once

#include <atomic>
#include <cstdint>

#include "core/ControllerProtocol.h"
#include "link/ChannelTransport.h"
#include "link/LinkEvents.h"
#include "plant/Context.h"

namespace kalvent {

// Pauses and limits of the link. The defaults are the protocol's; tests of the state machines may
// shorten them, the programs never do.
struct LinkTiming {
    int pauseMs = 25;            // after every send and every receive
    int receiveTimeoutMs = 500;  // bounds the wait so a stop request is seen within half a second
    int beatMs = 1000;           // supervisor
    std::uint16_t retries = 3;   // missed answers tolerated before the channel gives up
};

// What the supervisor and all its channels share. Lives as long as the supervisor.
struct LinkShared {
    LinkShared(Context& c, LinkEvents* e, TransportFactory& t, LinkTiming tm)
        : ctx(c), events(e), transports(t), timing(tm) {}

    Context& ctx;
    LinkEvents* events;  // may be null
    TransportFactory& transports;
    const LinkTiming timing;

    // Answer counters of all channels: the calibration lists are refreshed on every 21st answer,
    // the input/output lists from the 11th answer of the run on.
    std::atomic<int> calibrationCounter{0};
    std::atomic<int> ioCounter{0};
    // Raised by a channel that gave up, so that the supervisor does not leave link state 1 before
    // it has restarted that channel.
    std::atomic<std::uint32_t> restartRequests{0};
};

// A gateway installation: reached through the 24-channel gateway with an ARCNET address.
inline bool IsGatewayInstallation(const Context& ctx, int i) {
    return ctx.table.IpOctet(i) == kGatewayOctet &&
           ctx.table.ControllerAddress(i) >= ArcnetAddress(kInstallations - 1);
}

}  // namespace kalvent
