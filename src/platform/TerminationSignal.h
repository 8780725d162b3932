#pragma once

namespace kalvent {

// Orderly end on SIGINT, SIGTERM, SIGHUP and SIGQUIT (Ctrl-C / console close on Windows).
// Call BlockTerminationSignals() first thing in main, before any thread starts and before any
// other work: every thread inherits the blocked mask, a signal that comes during the start stays
// pending instead of killing the process, and only WaitForTerminationSignal() receives it.
void BlockTerminationSignals();
// Waits until a termination signal arrives; returns its number.
int WaitForTerminationSignal();
// Called when the orderly end after the signal is complete. On Windows the console handler
// waits for it before it returns, since the system ends the process on its return.
void ReportOrderlyEnd();

}  // namespace kalvent
