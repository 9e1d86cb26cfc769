#include "platform/ProcessMemory.h"

#include <fstream>
#include <string>

#include <sys/resource.h>

std::int64_t ProcessMemory::peakResidentBytes()
{
    // The kernel's high-water mark of this program's memory, in kibibytes. getrusage() would
    // also count what the process held before it ran this program (a parent's memory, when it
    // was started by a fork and exec), so it is only the fall-back.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    }
    rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return std::int64_t(usage.ru_maxrss) * 1024;
}
