#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// The bounded wait of the pipeline's worker loops (face, blink and preview threads, report
// jobs). The mutex guards no data; it only exists for the timed wait. Notifiers never take it,
// so a notification sent while nobody waits is lost: the waiter then finds its work on its next
// poll, at most one wait later. That is why every wait is short.
struct WakeSignal
{
    std::mutex mutex;
    std::condition_variable condition;
};

// Waits at most ms for a notification on signal. It returns after a notification, after the
// time-out or after a spurious wake-up, and the caller cannot tell which: every caller re-checks
// its own condition afterwards. ms of 0 or less returns at once.
void waitForSignal(WakeSignal& signal, std::chrono::milliseconds ms);
