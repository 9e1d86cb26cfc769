// Starts a program through a QProcess under ChildProcessLimits, as the application starts its
// image decoder, and waits for it: for the tests that must kill that parent, or take a system
// call away from it, rather than do so to themselves. The program writes to this one's
// standard output and error, and its exit code is this one's; one that never ends keeps this
// one waiting for ever. A descriptor that is not close-on-exec is open here meanwhile.
//
//   palvento_test_limited_starter [--without-close-range] PROGRAM [ARGUMENTS...]
//
// --without-close-range: close_range fails with ENOSYS here and in every child, as on a
// kernel before 5.9. Exits with 2 when the program cannot start or does not exit normally,
// with 3 when close_range cannot be taken away.

#include "platform/ChildProcessLimits.h"
#include "support/TestIsolation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iterator>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kNotRun = 2;
constexpr int kCloseRangeStays = 3;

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
    const sock_fprog filter { static_cast<unsigned short>(std::size(instructions)), instructions };
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        return false;
    // An empty range, which the real call refuses with EINVAL.
    return ::close_range(1, 0, 0) == -1 && errno == ENOSYS;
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
    if (arguments.isEmpty())
        return kNotRun;
    // Open until this process ends.
    [[maybe_unused]] const int inheritable = ::open("/dev/null", O_RDONLY);

    QProcess child;
    child.setProgram(arguments.takeFirst());
    child.setArguments(arguments);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    ChildProcessLimits(60, qint64(256) * 1024 * 1024).applyTo(child);
    child.start();
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return kNotRun;
    return child.exitCode();
}
