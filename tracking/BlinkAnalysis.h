#pragma once

#include <chrono>

// The blink thread's reading of one frame after another, apart from the tracker's shared
// state: the classification of a frame (no face, eyes open, eyes closed) from what the landmark
// fit found, and the state machine that confirms a change of that classification once it has
// held for 55 ms of capture time (a face state) or 15 s (no face), with what each confirmed
// change calls for: a session opens when a face state is confirmed after no face, and a blink
// is recorded, from the confirmation of the closed eyes to that of the open ones, when open
// eyes are confirmed after closed ones. It also paces the blink-window recounts.
//
// Plain state without locks: the blink thread makes one at each thread start and the tracker
// carries out the actions (sessions, blinks and their events).
class BlinkAnalysis
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The classification of one frame, and the confirmed state.
    enum BlinkState : int { NoFace = 0, EyesOpen = 1, EyesClosed = 2 };

    // What the landmark fit found on one frame.
    struct FrameMeasurement
    {
        bool faceFound = false;
        double eyeAspectRatio = 0.0; // mean of both eyes
        bool eyesComplete = false;   // the fit delivered both eyes' landmarks
    };

    // What a frame's confirmed change calls for.
    struct Action
    {
        enum Kind { None, StartSession, RecordBlink };
        Kind kind = None;
        TimePoint blinkStart{}; // RecordBlink: when the closed eyes were confirmed; it ends now
    };

    // Confirmed state NoFace; the raw state counts as unchanged since threadStart.
    explicit BlinkAnalysis(TimePoint threadStart);

    // The eye aspect ratio at or below which eyes count as closed, for the
    // "BlinkdetectionSensitivity" setting (-1..1): 0.05 to 0.34, 0.195 at 0.
    static double blinkThreshold(double sensitivity);
    // The raw state of a frame: no face, or closed eyes at or below the threshold.
    static BlinkState classify(const FrameMeasurement& measurement, double threshold);

    // One frame of raw state raw at capture time t: the action its confirmed change calls for.
    Action step(BlinkState raw, TimePoint t);

    // True when more than 250 ms of capture time have passed since the last time it was true
    // (always for the first frame); the blink window is recounted then.
    bool windowUpdateDue(TimePoint t);

    BlinkState confirmed() const { return confirmedState; }
    // The newest capture time seen.
    TimePoint lastFrameTime() const { return lastFrame; }

private:
    BlinkState confirmedState = NoFace;
    BlinkState previousRaw = NoFace;
    TimePoint changeTime;       // capture time of the last change of the raw state
    TimePoint confirmationTime; // capture time of the last confirmed change
    TimePoint windowUpdateTime{};
    TimePoint lastFrame{};
};
