#pragma once

#include <cstdint>

// Processor time that the calling thread has used so far, for the detection pipeline's
// per-stage figures. Only the calling thread's own time counts: other threads and time spent
// waiting or sleeping add nothing.
class ThreadCpuClock
{
public:
    // Nanoseconds of CPU time of the calling thread; 0 when the platform cannot tell.
    static std::int64_t nowNs();
};
