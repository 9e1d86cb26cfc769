#include "platform/ChildProcessLimits.h"

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

#include <dirent.h>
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
// So they make system calls only: nothing that allocates, locks or uses stdio (opendir and
// readdir allocate), no large buffers on the stack; and errno, which is that thread's, is
// kept as it was.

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

// The number a /proc/self/fd entry names, or -1 for "." and "..".
int descriptorNamed(const char* name)
{
    int number = 0;
    for (const char* digit = name; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9')
            return -1;
        number = number * 10 + (*digit - '0');
    }
    return number;
}

// What one read of /proc/self/fd takes in, on the child's small stack: 8 to 10 entries (24
// bytes each for numbers of up to 4 digits, 32 for longer ones).
constexpr size_t kListingBytes = 256;

// Marks close-on-exec each descriptor above standard error that /proc/self/fd lists: the
// child's own table, which no other thread of this process can change meanwhile. False when
// the folder cannot be opened or read to its end.
bool markListedDescriptorsCloseOnExec()
{
    // openat, not open: some architectures (arm64) have no open system call.
    const int folder = ::openat(AT_FDCWD, "/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    alignas(dirent64) char entries[kListingBytes];
    ssize_t length = 0;
    while ((length = ::getdents64(folder, entries, sizeof entries)) > 0) {
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
            const int descriptor = descriptorNamed(entry->d_name);
            if (descriptor >= kFirstInheritedDescriptor && descriptor != folder)
                ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
            offset += entry->d_reclen;
        }
    }
    ::close(folder);
    return length == 0;
}

// Closes every descriptor but standard input, output and error when the program starts.
// Marked close-on-exec rather than closed now: QProcess learns that the exec failed through
// a pipe that is close-on-exec already, which must stay open until then.
void closeInheritedDescriptorsOnExec(int descriptorLimit)
{
    if (::close_range(kFirstInheritedDescriptor, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Kernels before 5.9 lack the call (ENOSYS), 5.9 and 5.10 its flag (EINVAL), and container
    // profiles older than the call refuse it: the open descriptors as /proc lists them.
    if (markListedDescriptorsCloseOnExec())
        return;
    // No listing (no /proc, or no descriptor left for it): every number in turn, open or not.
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
