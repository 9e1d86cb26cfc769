#pragma once

// How the process as a whole answers signals that are not turned into Qt signals (those go
// through SignalBridge).
class ProcessSignals
{
public:
    // Termination requests (SIGTERM, SIGINT, SIGHUP) are ignored from now on: for the last
    // stretch of an orderly quit, which a repeated request must not cut short.
    static void ignoreTerminationSignals();
};
