#include "shell/Engine.h"

#include <filesystem>

#include "plant/SettingsFiles.h"

namespace kalvent {

Engine::~Engine() {
    Stop();
}

void Engine::Start() {
    if (started_)
        return;
    // The laboratory program leaves this marker while it has a protocol open; a fresh start
    // of the plant program clears it.
    std::error_code ec;
    std::filesystem::remove(ctx_.paths.LabOpenFile(), ec);
    CreateFolderTree(ctx_.paths);
    LoadLastStatus(ctx_);
    LoadSettingsAtStart(ctx_);
    for (auto& service : services_) {
        if (service.start)
            service.start();
    }
    started_ = true;
}

void Engine::Stop() {
    if (!started_)
        return;
    started_ = false;
    ctx_.linkControl.stopAll = 1;
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) {
        if (it->stop)
            it->stop();
    }
    SaveLastStatus(ctx_);
}

}  // namespace kalvent
