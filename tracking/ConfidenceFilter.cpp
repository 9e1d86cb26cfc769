/*
 * Smooths the confidence so that its pace depends on elapsed time, not on how many frames arrived.
 */
#include "tracking/ConfidenceFilter.h"

#include <cmath>

void ConfidenceFilter::reset()
{
    value = InitialValue;
    hasLast = false;
}

void ConfidenceFilter::update(double target, TimePoint t)
{
    if (!hasLast) {
        value = target;
        lastTime = t;
        hasLast = true;
        return;
    }
    const double dt = double((t - lastTime).count());
    lastTime = t;
    const double tau = target > value ? TauRise : TauFall;
    // The share of the old value that remains. Falling from 1.0 towards 0 for 2 s leaves exp(-1),
    // about 0.37.
    const double w = std::exp(-(dt / 1'000'000'000.0) / tau);
    const double a = 1.0 - w;
    value = a * target + (1.0 - a) * value;
}

double ConfidenceFilter::targetForFrameRate(double rate)
{
    if (rate >= 30)
        return 1.0;
    if (rate >= 25)
        return 0.9;
    if (rate >= 20)
        return 0.75;
    if (rate >= 17)
        return 0.6;
    return rate / 17 * 0.5;
}
