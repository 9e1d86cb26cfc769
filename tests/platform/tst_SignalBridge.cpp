// The termination-signal bridge: real signals raised in this process must come out as one Qt
// signal each, on the bridge's thread, and the bridge must leave the process as it found it.

#include "platform/SignalBridge.h"
#include "support/TestIsolation.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

std::atomic<int> g_customHandlerCalls { 0 };

extern "C" void customHandler(int)
{
    ++g_customHandlerCalls;
}

} // namespace

class TestSignalBridge : public QObject
{
    Q_OBJECT

private slots:
    void emitsOncePerSignal_data();
    void emitsOncePerSignal();
    void keepsOrderOfSeveralSignals();
    void emitsOnBridgeThreadForSignalOnOtherThread();
    void restoresPreviousHandlers();
    void secondBridgeStaysInactive();
};

void TestSignalBridge::emitsOncePerSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestSignalBridge::emitsOncePerSignal()
{
    QFETCH(int, signalNumber);
    SignalBridge bridge;
    QVERIFY(bridge.isActive());
    QSignalSpy spy(&bridge, &SignalBridge::terminationRequested);

    QCOMPARE(::raise(signalNumber), 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), signalNumber);
    // Nothing further arrives once the byte has been taken.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

void TestSignalBridge::keepsOrderOfSeveralSignals()
{
    SignalBridge bridge;
    QSignalSpy spy(&bridge, &SignalBridge::terminationRequested);
    // All three are written before the event loop runs, so one wake-up drains them together.
    ::raise(SIGHUP);
    ::raise(SIGTERM);
    ::raise(SIGINT);
    QTRY_COMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), SIGHUP);
    QCOMPARE(spy.at(1).at(0).toInt(), SIGTERM);
    QCOMPARE(spy.at(2).at(0).toInt(), SIGINT);
}

void TestSignalBridge::emitsOnBridgeThreadForSignalOnOtherThread()
{
    SignalBridge bridge;
    QThread* receivedOn = nullptr;
    int received = 0;
    connect(&bridge, &SignalBridge::terminationRequested, this, [&](int signalNumber) {
        receivedOn = QThread::currentThread();
        received = signalNumber;
    });

    // raise() in a thread delivers the signal to that thread, so the handler runs there.
    std::thread worker([] { ::raise(SIGTERM); });
    worker.join();

    QTRY_COMPARE(received, SIGTERM);
    QCOMPARE(receivedOn, QThread::currentThread());
}

void TestSignalBridge::restoresPreviousHandlers()
{
    struct sigaction custom {};
    custom.sa_handler = customHandler;
    sigemptyset(&custom.sa_mask);
    struct sigaction original {};
    QCOMPARE(::sigaction(SIGHUP, &custom, &original), 0);
    g_customHandlerCalls = 0;

    {
        SignalBridge bridge;
        QSignalSpy spy(&bridge, &SignalBridge::terminationRequested);
        ::raise(SIGHUP);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(g_customHandlerCalls.load(), 0);
    }

    ::raise(SIGHUP);
    QCOMPARE(g_customHandlerCalls.load(), 1);
    ::sigaction(SIGHUP, &original, nullptr);
}

void TestSignalBridge::secondBridgeStaysInactive()
{
    SignalBridge first;
    QSignalSpy firstSpy(&first, &SignalBridge::terminationRequested);
    {
        QTest::ignoreMessage(QtWarningMsg, "SignalBridge: a bridge already exists; this one stays inactive");
        SignalBridge second;
        QVERIFY(!second.isActive());
        QSignalSpy secondSpy(&second, &SignalBridge::terminationRequested);
        ::raise(SIGTERM);
        QTRY_COMPARE(firstSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 0);
    }
    // Destroying the inactive one took nothing away from the first.
    ::raise(SIGINT);
    QTRY_COMPARE(firstSpy.count(), 2);
    QCOMPARE(firstSpy.at(1).at(0).toInt(), SIGINT);
}

PALVENTO_TEST_GUILESS_MAIN(TestSignalBridge)
#include "tst_SignalBridge.moc"
