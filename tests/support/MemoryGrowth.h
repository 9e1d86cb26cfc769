#pragma once

#include <QByteArray>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

// How far this process's resident memory has grown since the watch began: its peak, sampled
// every 10 ms while the event loop runs (a QTRY wait runs it) and again whenever it is asked.
// A test that bounds what a download may cost checks it while it waits, so that memory running
// away fails the wait early instead of filling the machine.
class MemoryGrowth
{
public:
    MemoryGrowth()
        : m_before(residentBytes())
        , m_most(m_before)
    {
        m_sampler.callOnTimeout([this] { sample(); });
        m_sampler.start(10);
    }

    MemoryGrowth(const MemoryGrowth&) = delete;
    MemoryGrowth& operator=(const MemoryGrowth&) = delete;

    // The largest growth seen so far, in bytes.
    qint64 bytes()
    {
        sample();
        return m_most - m_before;
    }

    // The resident memory of this process now, in bytes.
    static qint64 residentBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
    }

private:
    void sample() { m_most = std::max(m_most, residentBytes()); }

    qint64 m_before;
    qint64 m_most;
    QTimer m_sampler;
};
