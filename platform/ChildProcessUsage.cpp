/*
 * Each figure comes from a new getrusage() call; nothing is cached between calls.
 */
#include "platform/ChildProcessUsage.h"

#include <sys/resource.h>

namespace {

rusage childrenUsage()
{
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage;
}

std::int64_t nanoseconds(const timeval& time)
{
    // Widened to 64 bits before multiplying: 2 s and 500 µs give 2,000,000,000 + 500,000 =
    // 2,000,500,000 ns.
    return std::int64_t(time.tv_sec) * 1'000'000'000 + std::int64_t(time.tv_usec) * 1000;
}

} // namespace

std::int64_t ChildProcessUsage::processorNs()
{
    const rusage usage = childrenUsage();
    return nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime);
}

std::int64_t ChildProcessUsage::peakResidentBytes()
{
    // In kibibytes.
    return std::int64_t(childrenUsage().ru_maxrss) * 1024;
}
