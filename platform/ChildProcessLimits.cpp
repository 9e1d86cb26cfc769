#include "platform/ChildProcessLimits.h"

#include <QProcess>

#include <sys/resource.h>

namespace {

// Runs in the child between fork and exec: only calls that are safe there.
void setLimit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit { soft, hard };
    ::setrlimit(resource, &limit);
}

} // namespace

void ChildProcessLimits::applyTo(QProcess& process) const
{
    const auto seconds = rlim_t(processorSeconds);
    const auto bytes = rlim_t(memoryBytes);
    process.setChildProcessModifier([seconds, bytes] {
        // SIGXCPU at the soft limit, SIGKILL at the hard one for a program that handles it.
        setLimit(RLIMIT_CPU, seconds, seconds + 1);
        // RLIMIT_DATA, not RLIMIT_AS: address space that is only reserved (each thread's malloc
        // arena reserves 64 MiB) would count against the latter.
        setLimit(RLIMIT_DATA, bytes, bytes);
        setLimit(RLIMIT_CORE, 0, 0);
    });
}
