/*
 * Adapts an EyeTracker to the TrackerReadout interface by forwarding every call straight to it.
 * Nothing is cached, so values read one after another may belong to different moments of the
 * detection.
 */
#include "alerts/TrackerReadout.h"

#include "tracking/EyeTracker.h"

namespace {

class EyeTrackerReadout final : public TrackerReadout
{
public:
    explicit EyeTrackerReadout(EyeTracker& tracker) : m_tracker(tracker) {}

    bool isSessionActive() override { return m_tracker.isSessionActive(); }
    std::chrono::nanoseconds sessionDuration() override { return m_tracker.sessionDuration(); }
    TimePoint lastFaceTime() override { return m_tracker.lastFaceTime(); }
    double currentBlinkrate() override { return m_tracker.currentBlinkrate(); }
    double detectionConfidence() override { return m_tracker.detectionConfidence(); }
    void logEvent(const Blinklog::Event& event) override { m_tracker.blinklog().logEvent(event, nullptr); }

private:
    // Held by reference: destroying the readout leaves the tracker untouched.
    EyeTracker& m_tracker;
};

} // namespace

std::unique_ptr<TrackerReadout> TrackerReadout::of(EyeTracker& tracker)
{
    return std::make_unique<EyeTrackerReadout>(tracker);
}
