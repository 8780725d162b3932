#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/InstallationTable.h"
#include "link/LinkEvents.h"

namespace kalvent {

// The link's events as the desktop program takes them: worker threads only set atomic marks and
// count seconds; the main window's poll timer on the user-interface thread takes the marks and
// repaints. So 25 channels answering 20 times a second cost a few repaints a second, and no
// worker ever waits for the user-interface thread.
class GuiLinkEvents final : public LinkEvents {
  public:
    void OverviewChanged(int) override { overview.store(true, std::memory_order_release); }
    void CalibrationInputsChanged() override;
    void InputOutputStatesChanged() override;
    void ParameterSetArrived(int installation, ParameterSet set, bool toka2700) override;
    void ChannelIndicatorChanged(int installation, bool on) override;
    void InstallationListChanged() override { installationList.store(true, std::memory_order_release); }
    void SecondElapsed() override { seconds.fetch_add(1, std::memory_order_acq_rel); }
    void TransferProgress(int, TransferPhase, int) override {
        transfer.store(true, std::memory_order_release);
    }
    void AllThreadsEnded() override { allEnded.store(true, std::memory_order_release); }

    // Marks, taken (exchanged to false) by the user-interface thread.
    std::atomic<bool> overview{false};
    std::atomic<bool> calibration{false};
    std::atomic<bool> inputOutput{false};
    std::atomic<bool> parameterSet{false};
    std::atomic<bool> installationList{false};
    std::atomic<bool> indicators{false};
    std::atomic<bool> transfer{false};
    std::atomic<bool> allEnded{false};
    // Seconds beaten by the supervisor since start; the reader keeps its own last count.
    std::atomic<std::uint64_t> seconds{0};
    // Counts that several pages read, each keeping its own last count: accepted parameter answers
    // per installation and set, and refreshes of the calibration inputs and of the input/output
    // states.
    static constexpr int kSets = 3;
    std::array<std::array<std::atomic<std::uint64_t>, kSets>, kInstallations> setArrivals{};
    std::atomic<std::uint64_t> calibrationRounds{0};
    std::atomic<std::uint64_t> inputOutputRounds{0};
    // Per installation: whether a channel has set the indicator, and its state.
    std::array<std::atomic<bool>, kInstallations> indicatorMapped{};
    std::array<std::atomic<bool>, kInstallations> indicatorOn{};
};

}  // namespace kalvent
