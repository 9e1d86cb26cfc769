#pragma once

#include "alerts/BlinkWatchdog.h"
#include "alerts/TrackerReadout.h"

#include <QDateTime>

#include <chrono>
#include <vector>

// A tracker read-out that the test sets, and the events the watchdog logged to it.
class ScriptedTracker : public TrackerReadout
{
public:
    bool sessionActive = false;
    std::chrono::nanoseconds duration{0};
    TimePoint lastFace{};
    double rate = -1;
    double confidence = 0;
    std::vector<Blinklog::Event> events;

    bool isSessionActive() override { return sessionActive; }
    std::chrono::nanoseconds sessionDuration() override { return sessionActive ? duration : std::chrono::nanoseconds(0); }
    TimePoint lastFaceTime() override { return lastFace; }
    double currentBlinkrate() override { return rate; }
    double detectionConfidence() override { return sessionActive ? confidence : 0.0; }
    void logEvent(const Blinklog::Event& event) override { events.push_back(event); }

    std::vector<Blinklog::Event> eventsOf(int id) const
    {
        std::vector<Blinklog::Event> found;
        for (const Blinklog::Event& e : events) {
            if (e.id == id)
                found.push_back(e);
        }
        return found;
    }
};

// Clocks that stand still until the test moves them. They start an hour after the steady
// clock's origin, so "never" (0) lies far enough back.
struct ManualClocks
{
    BlinkWatchdog::TimePoint steady = BlinkWatchdog::TimePoint(std::chrono::hours(1));
    QDateTime wall = QDateTime(QDate(2026, 6, 10), QTime(14, 0));

    BlinkWatchdog::Clocks clocks()
    {
        return { [this] { return steady; }, [this] { return wall; } };
    }
    void advance(std::chrono::milliseconds step)
    {
        steady += step;
        wall = wall.addMSecs(step.count());
    }
};
