/*
 * Reads the CPU-time clock and folds its seconds and nanoseconds into one count.
 */
#include "platform/ProcessCpuClock.h"

#include <ctime>

std::int64_t ProcessCpuClock::nowNs()
{
    timespec ts {};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0)
        return 0;
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
