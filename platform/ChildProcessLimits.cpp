#include "platform/ChildProcessLimits.h"

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The first descriptor past standard input, output and error.
constexpr int kFirstInheritedDescriptor = 3;

// The soft limit on this process's descriptors: no descriptor the child inherits lies at or
// above it. Read before the child starts, as nothing may be looked up in the child.
int descriptorLimit()
{
    // Cannot fail for this resource.
    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // The kernel keeps the limit below INT_MAX; RLIM_INFINITY is refused for it.
    return int(std::min<rlim_t>(limit.rlim_cur, INT_MAX));
}

// The functions below run in the child between fork and exec. Qt starts the child as a vfork:
// it runs in this process's memory, on a small stack, while the thread that started it waits.
// So they make system calls only: nothing that allocates, locks, uses stdio or opens a
// folder, no large buffers on the stack; and errno, which is that thread's, is kept as it was.

void setLimit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit { soft, hard };
    ::setrlimit(resource, &limit);
}

// Has the kernel kill the child when the thread that started it ends. A parent that died
// before the request took hold has left the child to another process: the child ends at once.
void dieWithParent(pid_t parentProcessId)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parentProcessId)
        ::raise(SIGKILL);
}

// Closes every descriptor but standard input, output and error when the program starts.
// Marked close-on-exec rather than closed now: QProcess learns that the exec failed through
// a pipe that is close-on-exec already, which must stay open until then.
void closeInheritedDescriptorsOnExec(int descriptorLimit)
{
    if (::close_range(kFirstInheritedDescriptor, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Kernels before 5.9 lack the call (ENOSYS), 5.9 and 5.10 its flag (EINVAL): each
    // descriptor in turn, open or not, since listing the open ones takes a folder.
    for (int descriptor = kFirstInheritedDescriptor; descriptor < descriptorLimit; ++descriptor)
        ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

} // namespace

void ChildProcessLimits::applyTo(QProcess& process) const
{
    const auto seconds = rlim_t(processorSeconds);
    const auto bytes = rlim_t(memoryBytes);
    const pid_t parent = ::getpid();
    const int descriptors = descriptorLimit();
    // One modifier for everything: a second one would replace the first.
    process.setChildProcessModifier([seconds, bytes, parent, descriptors] {
        const int savedErrno = errno;
        dieWithParent(parent);
        closeInheritedDescriptorsOnExec(descriptors);
        // SIGXCPU at the soft limit, SIGKILL at the hard one for a program that handles it.
        setLimit(RLIMIT_CPU, seconds, seconds + 1);
        // RLIMIT_DATA, not RLIMIT_AS: address space that is only reserved (each thread's malloc
        // arena reserves 64 MiB) would count against the latter.
        setLimit(RLIMIT_DATA, bytes, bytes);
        setLimit(RLIMIT_CORE, 0, 0);
        errno = savedErrno;
    });
}
