#pragma once

#include <chrono>
#include <deque>
#include <mutex>

// Turns the times of recent blinks into a blink rate in blinks per minute: the number of events
// since the oldest counted one, per minute of the time since that event (at least 30 s). The
// counting window only decides which events count; events older than maxwindow are purged by
// updates. Every operation is safe from any thread and holds the window's one mutex for its
// whole body without calling out.
class RollingWindow
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit RollingWindow(std::chrono::nanoseconds maxwindow);

    // Appends an event; count and rate change only at the next update. Callers add times in the
    // order in which they occur.
    void addEvent(TimePoint t);
    // Counts the events of the last window before now, stores count and rate, purges old events
    // and returns the rate.
    double update(TimePoint now, std::chrono::nanoseconds window);
    // Empties the window and seeds it with synthetic events at the density of n events per
    // maxwindow over the last half of maxwindow before the steady clock's now, then recounts.
    // n below 1 only empties it; n must not exceed maxwindow in milliseconds.
    void init(double n);

    // Count and rate as the last update or init left them.
    int count() const;
    double rate() const;
    std::size_t eventCount() const;

private:
    double update(TimePoint now, std::chrono::nanoseconds window, std::unique_lock<std::mutex>& lock);

    double m_rate = 0.0;
    int m_count = 0;
    std::chrono::nanoseconds maxwindow;
    std::deque<TimePoint> events;
    mutable std::mutex mutex;
};
