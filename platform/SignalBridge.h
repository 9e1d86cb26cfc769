#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the termination signals SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C, a closed
// terminal, a service manager stopping us) into the Qt signal terminationRequested on the
// thread that owns the bridge, so the application can finish its writes and quit in order
// instead of dying mid-write.
//
// The system-level handler only writes the signal number into a socket pair, which is all
// that is safe inside a signal handler; a socket notifier picks the byte up in the event loop.
// One bridge may exist at a time; destroying it restores the handlers that were there before.
class SignalBridge : public QObject
{
    Q_OBJECT

public:
    explicit SignalBridge(QObject* parent = nullptr);
    ~SignalBridge() override;

    SignalBridge(const SignalBridge&) = delete;
    SignalBridge& operator=(const SignalBridge&) = delete;

    // False when the socket pair could not be made or another bridge already exists; the
    // signals then keep their previous (usually default) handling.
    bool isActive() const { return m_notifier != nullptr; }

signals:
    // Emitted once for every delivered signal, with its number (SIGTERM, SIGINT or SIGHUP).
    void terminationRequested(int signalNumber);

private:
    void onSignalPipeReadable();

    int m_readFd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
