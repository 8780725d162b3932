#pragma once

#include <functional>
#include <vector>

#include "plant/Context.h"

namespace kalvent {

// The program without its window: settings, link and recorder. The desktop program and
// `kalvent2 --headless` both run it; Start() and Stop() follow the start-up and orderly-end
// order of the main window.
class Engine {
  public:
    explicit Engine(Context& ctx) : ctx_(ctx) {}
    ~Engine();

    // Folder tree, LASTSTATUS_S, the settings blocks, the derived kinds, then the services
    // added with AddService (supervisor and channels).
    void Start();

    // Orderly end: services stop in reverse order, then LASTSTATUS_S is written.
    void Stop();

    // A background part of the engine: started at the end of Start(), stopped first in Stop().
    struct Service {
        std::function<void()> start;
        std::function<void()> stop;
    };
    void AddService(Service service) { services_.push_back(std::move(service)); }

  private:
    Context& ctx_;
    std::vector<Service> services_;
    bool started_ = false;
};

}  // namespace kalvent
