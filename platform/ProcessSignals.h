#pragma once

// How the process as a whole answers signals that are not turned into Qt signals (those go
// through SignalBridge).
class ProcessSignals
{
public:
    // Termination requests (SIGTERM, SIGINT, SIGHUP) are ignored from now on: for the last
    // stretch of an orderly quit, which a repeated request must not cut short.
    static void ignoreTerminationSignals();

    // A write past the file-size limit (ulimit -f) fails with an error the writer checks and
    // reports, instead of ending the process with SIGXFSZ in the middle of its writes.
    static void ignoreFileSizeLimitSignal();
};
