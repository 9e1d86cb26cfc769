/*
 * Sets signals to be ignored process-wide; a program started by exec inherits an ignored signal.
 */
#include "platform/ProcessSignals.h"

#include <csignal>

void ProcessSignals::ignoreTerminationSignals()
{
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
}

void ProcessSignals::ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
