#pragma once

#include <cstdint>

// What the kernel has counted for the child processes of this process that have ended and been
// waited for, for the developer tools that report what a child's work cost.
class ChildProcessUsage
{
public:
    // Processor time of those children together, user and system, in nanoseconds.
    static std::int64_t processorNs();
    // The largest resident memory any one of them held at its peak, in bytes.
    static std::int64_t peakResidentBytes();
};
