#pragma once

#include "blinklog/Blinklog.h"

#include <chrono>
#include <memory>

class EyeTracker;

// What the blink watchdog reads from the blink detection on each tick, and where it logs its
// events. The application reads the real tracker (of()); a test plays a script.
class TrackerReadout
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~TrackerReadout() = default;

    virtual bool isSessionActive() = 0;
    // From the session's start to its last frame with a face; 0 without an open session.
    virtual std::chrono::nanoseconds sessionDuration() = 0;
    virtual TimePoint lastFaceTime() = 0;
    // Blinks per minute; -1 while no rate is known.
    virtual double currentBlinkrate() = 0;
    // 0..1; 0 without an open session.
    virtual double detectionConfidence() = 0;
    virtual void logEvent(const Blinklog::Event& event) = 0;

    // The tracker's own accessors (each takes the tracker's lock for the read alone) and its
    // event log. The tracker must outlive the readout.
    static std::unique_ptr<TrackerReadout> of(EyeTracker& tracker);
};
