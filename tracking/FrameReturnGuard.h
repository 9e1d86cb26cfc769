#pragma once

class EyeTracker;
struct EyeTrackerFrame;

// Holds a frame that a stage has taken from its queue. Unless the stage hands the frame on
// (advance or release), the guard returns it to the free queue when it leaves its scope,
// normally or through an exception, so the ring never loses a frame.
class FrameReturnGuard
{
public:
    FrameReturnGuard(EyeTrackerFrame* frame, EyeTracker& tracker);
    ~FrameReturnGuard();
    FrameReturnGuard(const FrameReturnGuard&) = delete;
    FrameReturnGuard& operator=(const FrameReturnGuard&) = delete;

    EyeTrackerFrame* frame() const { return held; }
    // Hands the frame to the next stage's queue and forgets it.
    void advance();
    // Forgets the frame without moving it; the caller has handed it on itself.
    EyeTrackerFrame* release();

private:
    EyeTrackerFrame* held;
    EyeTracker& tracker;
};
