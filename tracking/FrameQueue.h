#pragma once

#include "tracking/WakeSignal.h"

#include <deque>
#include <mutex>

struct EyeTrackerFrame;

// The frames of one pipeline stage, oldest at the front. The pointers do not own: the tracker's
// pool does. queueMutex is held only for one push or pop; wake is notified after a frame
// arrives (and by stop), without taking its mutex.
struct FrameQueue
{
    std::deque<EyeTrackerFrame*> frames;
    std::recursive_mutex queueMutex;
    WakeSignal wake;
};
