/*
 * Moves a held frame on, or back to the free queue, at most once.
 */
#include "tracking/FrameReturnGuard.h"

#include "tracking/EyeTracker.h"

FrameReturnGuard::FrameReturnGuard(EyeTrackerFrame* frame, EyeTracker& owner)
    : held(frame)
    , tracker(owner)
{
}

FrameReturnGuard::~FrameReturnGuard()
{
    if (held)
        tracker.moveFrameToQueue(held, EyeTrackerFrame::Free);
}

void FrameReturnGuard::advance()
{
    EyeTrackerFrame* frame = held;
    // Cleared before the call, so the destructor cannot queue the same frame a second time.
    held = nullptr;
    tracker.advanceFrame(frame);
}

EyeTrackerFrame* FrameReturnGuard::release()
{
    EyeTrackerFrame* frame = held;
    held = nullptr;
    return frame;
}
