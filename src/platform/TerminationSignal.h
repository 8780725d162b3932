#pragma once

namespace kalvent {

// Orderly end on SIGINT/SIGTERM (Ctrl-C / console close on Windows).
// Call BlockTerminationSignals() in main before any thread starts, so that every thread inherits
// the blocked mask and only WaitForTerminationSignal() receives them.
void BlockTerminationSignals();
// Waits until a termination signal arrives; returns its number.
int WaitForTerminationSignal();

}  // namespace kalvent
