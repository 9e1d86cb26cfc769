// The pipeline's per-stage figures rest on the thread CPU clock: it must count the calling
// thread's own work and nothing of another thread's, nor time spent blocked.

#include "platform/ThreadCpuClock.h"
#include "support/TestIsolation.h"

#include <QtTest>

#include <chrono>
#include <cstdint>
#include <thread>

class TestThreadCpuClock : public QObject
{
    Q_OBJECT

private slots:
    void countsOnlyTheCallingThread();
};

void TestThreadCpuClock::countsOnlyTheCallingThread()
{
    constexpr std::int64_t kBurnNs = 50'000'000;
    std::int64_t workerUsed = 0;

    const std::int64_t mainBefore = ThreadCpuClock::nowNs();
    std::thread worker([&workerUsed] {
        // The deadline only ends the loop should the clock never move; the checks decide.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const std::int64_t start = ThreadCpuClock::nowNs();
        volatile std::uint64_t sink = 0;
        while (ThreadCpuClock::nowNs() - start < kBurnNs && std::chrono::steady_clock::now() < deadline)
            sink = sink + 1;
        workerUsed = ThreadCpuClock::nowNs() - start;
    });
    worker.join();
    const std::int64_t mainUsed = ThreadCpuClock::nowNs() - mainBefore;

    QVERIFY(mainBefore > 0);
    QVERIFY2(workerUsed >= kBurnNs, qPrintable(QString::number(workerUsed)));
    // The calling thread waited in join() while the worker burnt its time: a process-wide
    // clock would count the worker's share here too.
    QVERIFY2(mainUsed < kBurnNs, qPrintable(QString::number(mainUsed)));
}

PALVENTO_TEST_GUILESS_MAIN(TestThreadCpuClock)
#include "tst_ThreadCpuClock.moc"
