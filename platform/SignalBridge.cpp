#include "platform/SignalBridge.h"

#include <QByteArray>
#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kHandledSignals { SIGTERM, SIGINT, SIGHUP };

// Write end of the socket pair, read by the signal handler. A lock-free atomic is safe to read
// there; -1 while no bridge exists.
std::atomic<int> g_writeFd { -1 };
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, kHandledSignals.size()> g_previousActions {};

// Runs on whichever thread the kernel picked, at any point of its work: only async-signal-safe
// calls here. The write end is non-blocking, so a flood of signals cannot hang the handler;
// bytes that do not fit are dropped, the pending ones already ask for the same thing.
extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

SignalBridge::SignalBridge(QObject* parent)
    : QObject(parent)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) {
        qWarning() << "SignalBridge: cannot create the socket pair:" << std::strerror(errno);
        return;
    }
    int noBridge = -1;
    if (!g_writeFd.compare_exchange_strong(noBridge, fds[1])) {
        qWarning() << "SignalBridge: a bridge already exists; this one stays inactive";
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    m_readFd = fds[0];

    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalBridge::onSignalPipeReadable);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted system calls, so no other code has to cope with EINTR because of us.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i)
        ::sigaction(kHandledSignals[i], &action, &g_previousActions[i]);
}

SignalBridge::~SignalBridge()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i)
        ::sigaction(kHandledSignals[i], &g_previousActions[i], nullptr);
    const int writeFd = g_writeFd.exchange(-1);
    ::close(writeFd);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_readFd);
}

void SignalBridge::onSignalPipeReadable()
{
    // Drain everything that is there first (the read end is non-blocking), then report each
    // signal in the order it came; a receiver may destroy the bridge while it is told.
    QByteArray signalNumbers;
    std::array<char, 64> buffer;
    for (;;) {
        const ssize_t count = ::read(m_readFd, buffer.data(), buffer.size());
        if (count > 0)
            signalNumbers.append(buffer.data(), count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    const QPointer<SignalBridge> self(this);
    for (const char number : std::as_const(signalNumbers)) {
        emit terminationRequested(static_cast<unsigned char>(number));
        if (!self)
            return;
    }
}
