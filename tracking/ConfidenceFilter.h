#pragma once

#include <chrono>

// The detection confidence: an exponential filter over a per-frame target, rising slowly
// (time constant 10 s) and falling fast (2 s), on the frames' capture times. The target
// follows the camera's frame rate on frames with both eyes found, and is 0 on the others.
// A plain value; the tracker guards its filter with its own lock.
struct ConfidenceFilter
{
    using TimePoint = std::chrono::steady_clock::time_point;

    static constexpr double TauRise = 10.0; // seconds, while the target is above the value
    static constexpr double TauFall = 2.0;  // seconds, while the target is at or below the value
    static constexpr double InitialValue = 0.5;

    double value = InitialValue;
    bool hasLast = false;
    TimePoint lastTime{};

    // Back to the initial value; the next update takes its target as it is.
    void reset();

    // Moves the value towards target for the time since the last update; the first update after
    // a reset (hasLast false) takes the target as it is.
    void update(double target, TimePoint t);

    // The per-frame target for a camera frame rate (frames per second): 1.0 from 30, 0.9 from
    // 25, 0.75 from 20, 0.6 from 17, below that rate / 17 x 0.5.
    static double targetForFrameRate(double rate);
};
