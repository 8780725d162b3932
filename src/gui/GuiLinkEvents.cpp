/*
 * Turns the link's calls from worker threads into atomic marks for the user-interface thread. Each
 * handler here stores its detail first, a count or an indicator state, and raises the mark last
 * with release order, so a reader that takes the mark with acquire order finds the detail already
 * there.
 */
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

void GuiLinkEvents::CalibrationInputsChanged() {
    calibrationRounds.fetch_add(1, std::memory_order_acq_rel);
    calibration.store(true, std::memory_order_release);
}

void GuiLinkEvents::InputOutputStatesChanged() {
    inputOutputRounds.fetch_add(1, std::memory_order_acq_rel);
    inputOutput.store(true, std::memory_order_release);
}

void GuiLinkEvents::ParameterSetArrived(int installation, ParameterSet set, bool) {
    const auto s = static_cast<std::size_t>(set);
    if (installation >= 0 && installation < kInstallations && s < kSets)
        setArrivals[static_cast<std::size_t>(installation)][s].fetch_add(1, std::memory_order_acq_rel);
    // Raised even for an installation or set out of range; only the count is skipped then.
    parameterSet.store(true, std::memory_order_release);
}

}  // namespace kalvent
