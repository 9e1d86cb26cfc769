/*
 * Blends event counts into a fading events-per-second figure. integrate() and get() both weigh the
 * old rate by the gap from elapsedMs(), which reads lastIntegration and so needs the mutex already
 * held.
 */
#include "tracking/WindowedRate.h"

using namespace std::chrono;

WindowedRate::WindowedRate(nanoseconds window)
    : windowMs(window.count() / 1'000'000)
{
}

std::int64_t WindowedRate::elapsedMs(TimePoint now) const
{
    const std::int64_t d = (now - lastIntegration).count();
    std::int64_t e = d / 1'000'000;
    if (e > windowMs)
        return windowMs < 0 ? -1 : windowMs;
    if (d < -999'999)
        return -1;
    // A gap under one millisecond (or less than 1 ms backwards) counts as no time at all.
    return e < 0 ? 0 : e;
}

double WindowedRate::integrate(TimePoint now, double count)
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::int64_t e = elapsedMs(now);
    // This count is dropped, but lastIntegration stays, so the next gap still includes the time.
    if (e <= 0)
        return rate;
    const double w = double(windowMs);
    const double ed = double(e);
    // Window 1000 ms, rate 30, 4 events after 100 ms: 0.9 * 30 + 0.1 * 40 = 31.
    rate = ((w - ed) / w) * rate + (ed / w) * (count * 1000.0 / ed);
    lastIntegration = now;
    return rate;
}

double WindowedRate::get(TimePoint now) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::int64_t e = elapsedMs(now);
    if (e <= 0)
        return rate;
    const double w = double(windowMs);
    return ((w - double(e)) / w) * rate;
}

void WindowedRate::start(double startRate, TimePoint now)
{
    std::lock_guard<std::mutex> lock(mutex);
    rate = startRate;
    // Five seconds cover the whole window only if it is no longer than that; a longer one keeps
    // part of startRate.
    lastIntegration = now - nanoseconds(5'000'000'000);
}

double WindowedRate::stored() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return rate;
}
