#include "tracking/RollingWindow.h"

#include <algorithm>

using namespace std::chrono;

RollingWindow::RollingWindow(nanoseconds horizon)
    : maxwindow(horizon)
{
}

void RollingWindow::addEvent(TimePoint t)
{
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(t);
}

double RollingWindow::update(TimePoint now, nanoseconds window)
{
    std::unique_lock<std::mutex> lock(mutex);
    return update(now, window, lock);
}

double RollingWindow::update(TimePoint now, nanoseconds window, std::unique_lock<std::mutex>&)
{
    m_count = 0;
    const TimePoint horizon = now - maxwindow;
    const TimePoint from = now - window;

    // One pass from the oldest event: remember the newest event older than the horizon (the
    // purge mark) and stop at the first event inside the counting window. Events after that one
    // are counted without being looked at.
    std::size_t purgeEnd = 0; // events before this index are older than the horizon
    TimePoint first = now;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TimePoint e = events[i];
        if (e < horizon)
            purgeEnd = i + 1;
        if (e >= from) {
            m_count = int(events.size() - i);
            first = e;
            break;
        }
    }
    // The oldest event stays when it is the only one older than the horizon: the mark only
    // moves past it when a later event is older than the horizon too.
    if (purgeEnd > 1)
        events.erase(events.begin(), events.begin() + std::ptrdiff_t(purgeEnd));

    const auto seconds = duration_cast<std::chrono::seconds>(now - first).count();
    m_rate = double(m_count) * 60.0 / double(std::max<std::int64_t>(30, seconds));
    return m_rate;
}

void RollingWindow::init(double n)
{
    const TimePoint now = steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.clear();
        m_count = 0;
        if (n < 1)
            return;
        const auto stepMs = static_cast<std::int64_t>(double(maxwindow.count()) / n / 1'000'000.0);
        const nanoseconds step = milliseconds(std::max<std::int64_t>(1, stepMs));
        for (TimePoint d = now - maxwindow / 2; d < now; d += step)
            events.push_back(d);
    }
    std::unique_lock<std::mutex> lock(mutex);
    update(now, maxwindow, lock);
}

int RollingWindow::count() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return m_count;
}

double RollingWindow::rate() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return m_rate;
}

std::size_t RollingWindow::eventCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return events.size();
}
