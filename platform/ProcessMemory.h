#pragma once

#include <cstdint>

// Memory figures of the running process, for the developer tools that report what a task cost.
class ProcessMemory
{
public:
    // The most resident memory this process has held at any moment so far, in bytes; 0 when
    // the platform cannot tell. Helper processes it started (the web engine's) are not counted.
    static std::int64_t peakResidentBytes();
};
