/*
 * Turns eye measurements into session and blink actions. A frame's measurement goes through
 * classify, against a threshold from blinkThreshold, and the resulting raw state goes to step,
 * which returns at most one action. Durations come from the capture times passed in, not from a
 * clock read here.
 */
#include "tracking/BlinkAnalysis.h"

#include <algorithm>

using namespace std::chrono;

namespace {

constexpr nanoseconds FaceStateConfirmation(55'000'000);
constexpr nanoseconds NoFaceConfirmation(15'000'000'000);
constexpr nanoseconds WindowUpdateInterval(250'000'000);

} // namespace

BlinkAnalysis::BlinkAnalysis(TimePoint threadStart)
    : changeTime(threadStart)
    , confirmationTime(threadStart)
{
}

double BlinkAnalysis::blinkThreshold(double sensitivity)
{
    return 0.195 + 0.145 * sensitivity;
}

BlinkAnalysis::BlinkState BlinkAnalysis::classify(const FrameMeasurement& measurement, double threshold)
{
    if (!measurement.faceFound)
        return NoFace;
    return measurement.eyeAspectRatio <= threshold ? EyesClosed : EyesOpen;
}

BlinkAnalysis::Action BlinkAnalysis::step(BlinkState raw, TimePoint t)
{
    lastFrame = std::max(lastFrame, t);
    const nanoseconds delay = raw == NoFace ? NoFaceConfirmation : FaceStateConfirmation;

    // A change of the raw state counts once it has lasted the delay.
    if (raw != previousRaw)
        changeTime = t;
    previousRaw = raw;
    Action action;
    // With frames 33 ms apart and eyes first closed at 100 ms, the frame at 133 ms is too early
    // and the one at 166 ms confirms.
    if (raw != confirmedState && t - changeTime >= delay) {
        if (confirmedState == NoFace)
            action.kind = Action::StartSession;
        else if (confirmedState == EyesClosed && raw == EyesOpen)
            action = {Action::RecordBlink, confirmationTime};
        // Must follow the action above, which copies the old value as the blink's start.
        confirmationTime = t;
        confirmedState = raw;
    }
    return action;
}

bool BlinkAnalysis::windowUpdateDue(TimePoint t)
{
    if (t - windowUpdateTime > WindowUpdateInterval) {
        windowUpdateTime = t;
        return true;
    }
    return false;
}
