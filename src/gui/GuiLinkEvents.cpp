#include "gui/GuiLinkEvents.h"

namespace kalvent {

void GuiLinkEvents::ChannelIndicatorChanged(int installation, bool on) {
    if (installation < 0 || installation >= kInstallations)
        return;
    auto i = static_cast<std::size_t>(installation);
    indicatorOn[i].store(on, std::memory_order_relaxed);
    indicatorMapped[i].store(true, std::memory_order_release);
    indicators.store(true, std::memory_order_release);
}

}  // namespace kalvent
