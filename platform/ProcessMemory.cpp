#include "platform/ProcessMemory.h"

#include <sys/resource.h>

std::int64_t ProcessMemory::peakResidentBytes()
{
    rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    // Linux reports the high-water mark in kibibytes.
    return std::int64_t(usage.ru_maxrss) * 1024;
}
