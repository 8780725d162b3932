#pragma once

#include "core/LinkControl.h"

namespace kalvent {

enum class ParameterSet { Installation, Calibration, Relay };

// What the link tells the views. Called from the supervisor and channel threads: an
// implementation only marks what became stale (atomics, a queued call) and returns at once; it
// never touches a widget and never waits for the user-interface thread.
class LinkEvents {
  public:
    virtual ~LinkEvents() = default;
    // An answer of the installation was stored (overview of the main window).
    virtual void OverviewChanged(int /*installation*/) {}
    // Every 21st answer: the value lists of the calibration pages.
    virtual void CalibrationInputsChanged() {}
    // From the 11th answer on: the output and input lists of the input/output pages.
    virtual void InputOutputStatesChanged() {}
    // A parameter answer was stored into the images and the PC-side set.
    virtual void ParameterSetArrived(int /*installation*/, ParameterSet /*set*/, bool /*toka2700*/) {}
    // The channel serving the installation started (true) or ended (false) a polling cycle.
    virtual void ChannelIndicatorChanged(int /*installation*/, bool /*on*/) {}
    // The supervisor (re)started channels: the system page refreshes its installation list.
    virtual void InstallationListChanged() {}
    // The supervisor's one-second beat: number displays, live graph and indicator repaint.
    virtual void SecondElapsed() {}
    // A program transfer step ran (phase, block shown); the transfer dialog follows it.
    virtual void TransferProgress(int /*installation*/, TransferPhase /*phase*/, int /*blocksShown*/) {}
    // The supervisor saw every thread end after stopAll (the orderly-end message).
    virtual void AllThreadsEnded() {}
};

// The batch recorder as the supervisor drives it once per second.
class RecorderPort {
  public:
    virtual ~RecorderPort() = default;
    virtual void Tick(int installation) = 0;
    virtual void CloseProtocol(int installation) = 0;
    virtual void CloseAll() = 0;
};

}  // namespace kalvent
