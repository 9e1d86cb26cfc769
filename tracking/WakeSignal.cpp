#include "tracking/WakeSignal.h"

void waitForSignal(WakeSignal& signal, std::chrono::milliseconds ms)
{
    if (ms <= std::chrono::milliseconds::zero())
        return;
    std::unique_lock<std::mutex> lock(signal.mutex);
    // No predicate on purpose: the caller owns the condition and checks it after every return.
    signal.condition.wait_for(lock, ms);
}
