// Starts a program through a QProcess under ChildProcessLimits, as the application starts its
// image decoder, and waits for it: for the tests that must kill that parent, or take a system
// call away from it, rather than do so to themselves. The program writes to this one's
// standard output and error, and its exit code is this one's; one that never ends keeps this
// one waiting for ever. A descriptor that is not close-on-exec is open here meanwhile.
//
//   palvento_test_limited_starter [--without-close-range] [--high-descriptors] PROGRAM [ARGUMENTS...]
//   palvento_test_limited_starter [--without-close-range] --stack-use
//
// --without-close-range: close_range fails with ENOSYS here and in every child, as on a
// kernel before 5.9.
// --high-descriptors: the soft limit on descriptors is raised to the hard one, and inheritable
// descriptors are opened at numbers far above the others (halfway to the hard limit, at most
// 65,536); from then on a process here or below that calls fcntl or close on a number above
// the highest descriptor open is killed (SIGSYS): setting up the child may touch only what is
// open.
// --stack-use: starts no program; runs the child set-up that ChildProcessLimits gives a
// QProcess on a child started as Qt 6.4 starts it (clone with CLONE_VM | CLONE_VFORK, on a
// stack of its own), and writes how many bytes of that stack it used. Nothing else in this
// process has called most of the functions the set-up calls, so a program that binds them at
// their first call would do so on that stack.
//
// Exits with 2 when the program cannot start or does not exit normally (saying which signal
// killed it), with 3 when close_range cannot be taken away, with 4 when the hard limit on
// descriptors leaves no room for the high ones, with 5 when the high descriptors cannot be
// opened or guarded.

#include "platform/ChildProcessLimits.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>

#include <dirent.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kNotRun = 2;
constexpr int kCloseRangeStays = 3;
constexpr int kHardLimitTooLow = 4;
constexpr int kHighDescriptorsNotSetUp = 5;

// Several times what one read of /proc/self/fd takes in when the child lists it (8 to 10
// entries), so that the listing takes many reads.
constexpr int kHighDescriptors = 64;
// Numbers left free below the high descriptors, for those that starting the program opens
// (the lowest free ones): none of them may come above the high ones.
constexpr int kFreeBelowHighDescriptors = 64;
// The high descriptors start no further up than this: the kernel's table of descriptors grows
// to the highest one open, and the hard limit may be in the billions.
constexpr int kHighestFirstDescriptor = 65536;

// Qt 6.4 runs the child on 4096 bytes of stack; this one is larger, so that a set-up that
// needs more shows how much instead of overwriting this process's memory.
constexpr size_t kMeasuringStackBytes = 64 * 1024;
constexpr unsigned char kUnusedStackByte = 0xA5;

bool installFilter(sock_filter* instructions, size_t count)
{
    const sock_fprog filter { static_cast<unsigned short>(count), instructions };
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// A seccomp filter that answers close_range with ENOSYS and lets every other call through.
// Inherited by every child, kept across exec. The system call's number is the same on every
// architecture, and the test runs programs built for the machine only.
bool takeAwayCloseRange()
{
    sock_filter instructions[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close_range, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    if (!installFilter(instructions, std::size(instructions)))
        return false;
    // An empty range, which the real call refuses with EINVAL.
    return ::close_range(1, 0, 0) == -1 && errno == ENOSYS;
}

// A second seccomp filter, stacked on any before it: the process that calls fcntl or close on
// a number above `highest` is killed with SIGSYS. Only the descriptor's 32 bits are compared.
// fcntl is __NR_fcntl on the 64-bit machines the test runs on.
bool killDescriptorCallsAbove(int highest)
{
    constexpr auto descriptorWord = offsetof(seccomp_data, args) + (std::endian::native == std::endian::big ? 4 : 0);
    sock_filter instructions[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fcntl, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, descriptorWord),
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, static_cast<__u32>(highest), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return installFilter(instructions, std::size(instructions));
}

// The highest descriptor open here, as /proc/self/fd lists it (the listing's own aside); the
// test runner may have handed some of its own down.
int highestOpenDescriptor()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return -1;
    const int listing = ::dirfd(folder);
    int highest = -1;
    while (const dirent* entry = ::readdir(folder)) {
        const int descriptor = entry->d_name[0] == '.' ? -1 : std::atoi(entry->d_name);
        if (descriptor != listing)
            highest = std::max(highest, descriptor);
    }
    ::closedir(folder);
    return highest;
}

// Raises the soft limit on descriptors to the hard one, which it returns (-1 on failure).
int raiseDescriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    return int(std::min<rlim_t>(limit.rlim_max, INT_MAX));
}

// Opens the high descriptors, inheritable and open until this process ends, and lets nothing
// here or below touch a number above them. Returns 0 or the exit code of the failure.
int openHighDescriptors()
{
    const int hardLimit = raiseDescriptorLimit();
    const int highestBefore = highestOpenDescriptor();
    if (hardLimit < 0 || highestBefore < 0) {
        std::perror("cannot raise the limit on descriptors or list them");
        return kHighDescriptorsNotSetUp;
    }
    const int first = std::max(std::min(hardLimit / 2, kHighestFirstDescriptor), highestBefore + kFreeBelowHighDescriptors);
    // At least one number past them, below the limit, for a child that marks every number.
    if (first + kHighDescriptors >= hardLimit) {
        std::fprintf(stderr,
                     "The hard limit on descriptors, %d, is too low for %d descriptors from %d on and a number "
                     "past them (the highest open is %d)\n",
                     hardLimit, kHighDescriptors, first, highestBefore);
        return kHardLimitTooLow;
    }
    const int source = ::open("/dev/null", O_RDONLY);
    for (int descriptor = first; descriptor < first + kHighDescriptors; ++descriptor) {
        if (source < 0 || ::dup2(source, descriptor) != descriptor) {
            std::perror("cannot open the high descriptors");
            return kHighDescriptorsNotSetUp;
        }
    }
    ::close(source);
    if (!killDescriptorCallsAbove(highestOpenDescriptor())) {
        std::perror("cannot guard the numbers above the high descriptors");
        return kHighDescriptorsNotSetUp;
    }
    return 0;
}

int runSetUp(void* setUp)
{
    (*static_cast<const std::function<void()>*>(setUp))();
    ::_exit(0);
}

// The bytes of stack that ChildProcessLimits's set-up took in a child started as Qt starts
// it, or -1 when that child failed.
long stackUsedBySetUp()
{
    QProcess process;
    ChildProcessLimits(60, qint64(256) * 1024 * 1024).applyTo(process);
    const std::function<void()> setUp = process.childProcessModifier();
    alignas(64) static unsigned char stack[kMeasuringStackBytes];
    std::memset(stack, kUnusedStackByte, sizeof stack);
    const pid_t child = ::clone(runSetUp, stack + sizeof stack, CLONE_VM | CLONE_VFORK | SIGCHLD,
                                const_cast<std::function<void()>*>(&setUp));
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto* used = std::find_if(std::begin(stack), std::end(stack), [](unsigned char byte) {
        return byte != kUnusedStackByte;
    });
    return long(std::end(stack) - used);
}

int startAndWait(QStringList arguments)
{
    // Open until this process ends.
    [[maybe_unused]] const int inheritable = ::open("/dev/null", O_RDONLY);
    QProcess child;
    child.setProgram(arguments.takeFirst());
    child.setArguments(arguments);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    ChildProcessLimits(60, qint64(256) * 1024 * 1024).applyTo(child);
    child.start();
    if (!child.waitForFinished(-1))
        return kNotRun;
    if (child.exitStatus() == QProcess::CrashExit) {
        // Qt gives the signal as the exit code of a program that a signal ended.
        std::fprintf(stderr, "%s was killed by signal %d (%s)\n", qPrintable(child.program()), child.exitCode(),
                     ::strsignal(child.exitCode()));
        return kNotRun;
    }
    return child.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    TestIsolation::isolate();
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--without-close-range")) {
        arguments.removeFirst();
        if (!takeAwayCloseRange()) {
            std::perror("close_range stays");
            return kCloseRangeStays;
        }
    }
    if (arguments.value(0) == QLatin1String("--stack-use")) {
        const long used = stackUsedBySetUp();
        std::printf("%ld\n", used);
        return used < 0 ? kNotRun : 0;
    }
    if (arguments.value(0) == QLatin1String("--high-descriptors")) {
        arguments.removeFirst();
        if (const int failure = openHighDescriptors())
            return failure;
    }
    if (arguments.isEmpty())
        return kNotRun;
    return startAndWait(arguments);
}
