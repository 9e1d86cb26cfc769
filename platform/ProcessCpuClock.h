#pragma once

#include <cstdint>

// Processor time that the whole process has used so far, all its threads together, for the
// benchmark tools' frames per CPU-second and CPU share.
class ProcessCpuClock
{
public:
    // Nanoseconds of CPU time of the process; 0 when the platform cannot tell.
    static std::int64_t nowNs();
};
