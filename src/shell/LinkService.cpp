/*
 * Registers the supervisor of the controller link as a service whose start and stop the engine
 * calls.
 */
#include "shell/LinkService.h"

#include <memory>

#include "link/ChannelTransport.h"
#include "link/Supervisor.h"

namespace kalvent {

namespace {

struct LinkParts {
    // Declared before the supervisor and so destroyed after it, as the supervisor is built with
    // this factory.
    UdpTransportFactory transports;
    std::unique_ptr<Supervisor> supervisor;
};

}  // namespace

void AddLinkService(Engine& engine, Context& ctx, LinkEvents* events, RecorderPort* recorder) {
    // Both callbacks share the parts. std::function needs a copyable callable, which a captured
    // unique_ptr would prevent.
    auto parts = std::make_shared<LinkParts>();
    engine.AddService({[parts, &ctx, events, recorder] {
                           parts->supervisor =
                               std::make_unique<Supervisor>(ctx, events, recorder, parts->transports);
                           parts->supervisor->Start();
                       },
                       [parts] {
                           if (parts->supervisor)
                               parts->supervisor->Stop();
                           parts->supervisor.reset();
                       }});
}

}  // namespace kalvent
