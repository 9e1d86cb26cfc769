#include "platform/ProcessMemory.h"

#include "platform/ProcessStatus.h"

#include <exception>

#include <sys/resource.h>

std::int64_t ProcessMemory::peakResidentBytes()
{
    // The kernel's high-water mark of this program's memory, in kibibytes. getrusage() would
    // also count what the process held before it ran this program (a parent's memory, when it
    // was started by a fork and exec), so it is only the fall-back.
    if (const std::optional<std::string> peak = ProcessStatus::field("VmHWM")) {
        try {
            return std::stoll(*peak) * 1024;
        } catch (const std::exception&) {
        }
    }
    rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return std::int64_t(usage.ru_maxrss) * 1024;
}
